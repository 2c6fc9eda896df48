/*
 * Paints a vector node so that the point at the offset lands on the layer's origin; without a node
 * nothing is drawn.
 */
#include "Tessarine/vector/VXVectorLayer.h"

#include "Tessarine/vector/VXVectorNode.h"

#include <QPainter>

namespace Tessarine {

void VXVectorLayer::drawInContext(QPainter &painter)
{
    painter.save();
    painter.translate(-m_offset);
    if (m_node)
        m_node->draw(painter);
    painter.restore();
}

std::shared_ptr<platform::animation::Layer> VXVectorLayer::makePresentationCopy() const
{
    // Without the cast, overload resolution would prefer the copy constructor.
    return std::make_shared<VXVectorLayer>(static_cast<const platform::animation::Layer &>(*this));
}

}  // namespace Tessarine
