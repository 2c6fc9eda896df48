/*
 * Creates the root node with the scene, so it exists from the start.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Node.h"

namespace platform::scene {

Scene::Scene() : m_rootNode(std::make_shared<Node>()) {}

}  // namespace platform::scene
