#pragma once

#include <QImage>

#include <memory>

namespace platform::scene {

class Node;

// A scene: a tree of nodes under a fixed root node and a background picture shown behind
// everything, stretched over the whole view.
class Scene {
public:
    Scene();

    std::shared_ptr<Node> rootNode() const { return m_rootNode; }
    QImage backgroundContents() const { return m_backgroundContents; }
    void setBackgroundContents(const QImage &image) { m_backgroundContents = image; }

private:
    std::shared_ptr<Node> m_rootNode;
    QImage m_backgroundContents;
};

}  // namespace platform::scene
