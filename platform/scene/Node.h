#pragma once

#include "platform/scene/Vector3.h"

#include <QString>

#include <memory>
#include <vector>

namespace platform::scene {

class Camera;

// A place in the scene: a position relative to its parent, child nodes and optionally a
// camera. A node owns its children; the parent is not owned.
class Node {
public:
    Node() = default;
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;
    ~Node();

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    Vector3 position() const { return m_position; }
    void setPosition(const Vector3 &position) { m_position = position; }
    // The position in scene space (the positions of all ancestors added).
    Vector3 worldPosition() const;

    std::shared_ptr<Camera> camera() const { return m_camera; }
    void setCamera(std::shared_ptr<Camera> camera) { m_camera = std::move(camera); }

    Node *parent() const { return m_parent; }
    const std::vector<std::shared_ptr<Node>> &childNodes() const { return m_children; }
    // Moves the node here from any other parent; a node cannot hold itself or an ancestor.
    void addChildNode(const std::shared_ptr<Node> &child);
    void removeFromParentNode();

private:
    QString m_name;
    Vector3 m_position;
    std::shared_ptr<Camera> m_camera;
    Node *m_parent = nullptr;
    std::vector<std::shared_ptr<Node>> m_children;
};

}  // namespace platform::scene
