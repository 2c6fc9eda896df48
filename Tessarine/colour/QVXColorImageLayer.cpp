/*
 * Tints an image by passing it, the tint and the blend mode to a shared drawing function. The tint
 * is worked out at each drawing, so a changed palette needs only a redraw. Observing a palette
 * takes a shared pointer to the layer, so the layer keeps a weak one to itself.
 */
#include "Tessarine/colour/QVXColorImageLayer.h"

#include "Tessarine/colour/VXColorImageView.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/imaging/QColorBridge.h"

#include <algorithm>

namespace Tessarine {

std::shared_ptr<QVXColorImageLayer> QVXColorImageLayer::create()
{
    auto layer = std::make_shared<QVXColorImageLayer>();
    // Weak, because a shared pointer to itself would keep the layer alive for good.
    layer->m_self = layer;
    observePalette(layer, layer->usedPalette());
    return layer;
}

void QVXColorImageLayer::setColor(const std::optional<platform::foundation::Color> &color)
{
    m_color = color;
    setNeedsDisplay();
}

void QVXColorImageLayer::setColorComposition(const std::optional<CompositingOperation> &operation)
{
    m_colorComposition = operation;
    setNeedsDisplay();
}

void QVXColorImageLayer::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    // The lock fails for a layer not made by create(), which then stores the palette without
    // observing it.
    if (const std::shared_ptr<QVXColorImageLayer> self = m_self.lock())
        observePalette(self, usedPalette());
    setNeedsDisplay();
}

void QVXColorImageLayer::setImage(const platform::appkit::Image &image)
{
    m_image = image;
    setNeedsDisplay();
}

platform::foundation::Color QVXColorImageLayer::tintColor() const
{
    return VXColorImageView::tint(m_color, usedPalette(), m_useSecondaryAccent);
}

void QVXColorImageLayer::drawInContext(QPainter &painter)
{
    const QRectF area = bounds();
    const QRectF part = contentsRect();
    if (std::min(area.width(), area.height()) <= 0 || std::min(part.width(), part.height()) <= 0 || m_image.isEmpty())
        return;
    draw(painter, m_image, area, platform::imaging::toQColor(tintColor()), m_colorComposition);
}

std::shared_ptr<platform::animation::Layer> QVXColorImageLayer::makePresentationCopy() const
{
    return std::make_shared<QVXColorImageLayer>(*this);
}

}  // namespace Tessarine
