/*
 * Paints an image's shape in one tint colour. Each drawing composes the shape in a picture of its
 * own and then copies that to the view; both setters ask for a new drawing, and a new image also
 * for a new layout.
 */
#include "Tessarine/controls/VXTintImageView.h"

#include "Tessarine/colour/NSColor+Additions.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>

namespace Tessarine {

VXTintImageView::VXTintImageView(QWidget *parent)
    : View(parent), m_tintColor(platform::imaging::toQColor(NSColorExtension::defaultAccent()))
{
}

void VXTintImageView::setImage(const QImage &image)
{
    m_image = image;
    updateGeometry();
    setNeedsDisplay();
}

void VXTintImageView::setTintColor(const QColor &colour)
{
    m_tintColor = colour;
    setNeedsDisplay();
}

QSizeF VXTintImageView::intrinsicContentSize() const
{
    return m_image.isNull() ? QSizeF(0, 0) : m_image.deviceIndependentSize();
}

void VXTintImageView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_image.isNull() || !painter.isActive())
        return;
    const qreal scale = painter.device()->devicePixelRatioF();
    // Sized in device pixels to stay sharp: 20×10 at ratio 2 gives 40×20.
    QImage shape((bounds().size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    shape.setDevicePixelRatio(scale);
    shape.fill(Qt::transparent);
    QPainter shapePainter(&shape);
    shapePainter.setRenderHint(QPainter::SmoothPixmapTransform);
    shapePainter.drawImage(bounds(), m_image);
    // Keeps the tint in proportion to the alpha already drawn, which needs a picture holding
    // nothing but the image.
    shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    shapePainter.fillRect(bounds(), m_tintColor);
    shapePainter.end();
    painter.drawImage(bounds(), shape);
}

}  // namespace Tessarine
