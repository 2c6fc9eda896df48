#pragma once

#include "platform/animation/Layer.h"
#include "platform/scene/Vector3.h"

#include <memory>
#include <optional>

namespace platform::scene {

class Node;
class Scene;

// A layer that shows a scene as seen from a point of view (a node with a camera): the scene's
// background contents fill the layer's bounds, and scene points map onto the layer through the
// camera. Drawn by the layer renderer like any other layer.
class SceneLayer : public animation::Layer {
public:
    SceneLayer() = default;
    SceneLayer(const SceneLayer &other) = default;

    std::shared_ptr<Scene> scene() const { return m_scene; }
    void setScene(std::shared_ptr<Scene> scene);
    // Without a point of view (or one without camera) scene points do not project.
    std::shared_ptr<Node> pointOfView() const { return m_pointOfView; }
    void setPointOfView(std::shared_ptr<Node> node);

    // The point of the layer's bounds where a scene point appears.
    std::optional<QPointF> projectPoint(const Vector3 &scenePoint) const;

    bool drawsDirectly() const override { return true; }
    void drawInContext(QPainter &painter) override;

protected:
    std::shared_ptr<animation::Layer> makePresentationCopy() const override;

private:
    std::shared_ptr<Scene> m_scene;
    std::shared_ptr<Node> m_pointOfView;
};

}  // namespace platform::scene
