#pragma once

#include "Tessarine/views/VXAlphaSupportingLayer.h"

#include <QPointF>

#include <memory>

namespace Tessarine {

class VXVectorNode;

// Shows one vector node (a document or one of its groups) in a layer tree. The node is drawn at
// its own coordinates shifted by minus the offset, and clicks on transparent parts of the drawing
// pass through (the alpha hit test of the base). Changing the node or the offset asks for no
// redraw: the host marks the layer as needing display. Main thread only.
class VXVectorLayer : public VXAlphaSupportingLayer {
public:
    VXVectorLayer() = default;
    // A copy of another layer takes its properties, never its node or offset.
    explicit VXVectorLayer(const platform::animation::Layer &other) : VXAlphaSupportingLayer(other) {}

    const std::shared_ptr<VXVectorNode> &node() const { return m_node; }
    void setNode(const std::shared_ptr<VXVectorNode> &node) { m_node = node; }
    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset) { m_offset = offset; }

    // A flattened tree in its own coordinates, an unflattened node under its parents' transforms.
    void drawInContext(QPainter &painter) override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    std::shared_ptr<VXVectorNode> m_node;
    QPointF m_offset{0, 0};
};

}  // namespace Tessarine
