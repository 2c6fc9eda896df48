/*
 * Draws an image as repeated tiles, turned if a rotation is set, and lays an optional tint over
 * it. The name setters resolve their text at once and store the result; none of the setters here
 * asks for a redraw.
 */
#include "library/views/VXPatternView.h"

#include "library/resources/BundleImageLookup.h"
#include "library/resources/VXColor.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

VXPatternView::VXPatternView(QWidget *parent)
    : View(parent)
{
}

void VXPatternView::setImageName(const QString &name)
{
    m_imageName = name;
    m_image = QVXExtension::applicationImageNamed(name);
}

QString VXPatternView::colorName() const
{
    return m_color.isValid() ? VXColor::descriptionForNSColor(m_color) : QString();
}

void VXPatternView::setColorName(const QString &description)
{
    m_color = VXColor::colorFromDescription(description);
}

void VXPatternView::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_image.isNull()) {
        const QPixmap tile = QPixmap::fromImage(m_image);
        const double w = m_image.width();
        const double h = m_image.height();
        painter.save();
        QRectF area = bounds();
        if (m_rotation != 0) {
            // Turn about the bottom-left corner, and tile enough around the view to cover it.
            painter.translate(0, height());
            // QPainter turns clockwise for positive angles, hence the minus sign.
            painter.rotate(-m_rotation);
            painter.translate(0, -height());
            // The margin is the view's diagonal rounded up to whole tiles, which keeps the tiles
            // in step with the view's corner. A 300 by 400 view has a reach of 500, so 64-pixel
            // tiles give 512.
            const double reach = std::hypot(width(), height());
            const double dx = std::ceil(reach / w) * w;
            const double dy = std::ceil(reach / h) * h;
            area = bounds().adjusted(-dx, -dy, dx, dy);
        }
        // Whole tiles from the top edge down, so a tile's top meets the view's top.
        painter.drawTiledPixmap(area, tile);
        painter.restore();
    }
    if (m_color.isValid())
        painter.fillRect(bounds(), platform::imaging::toQColor(m_color));
}
