/*
 * Draws a rounded shape, filled and outlined in two palette colours that are looked up at each
 * drawing.
 */
#include "Tessarine/colour/VXColorCapsule.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tessarine {

VXColorCapsule::VXColorCapsule(QWidget *parent)
    : View(parent)
{
    observePalette(*this);
}

void VXColorCapsule::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void VXColorCapsule::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observePalette(*this);
}

void VXColorCapsule::awakeFromNib()
{
    View::awakeFromNib();
    observePalette(*this);
}

double VXColorCapsule::outlineRadius() const
{
    // At 40 by 20 the automatic radius is 20 / 2 - 0.5 = 9.5, half the height of the inset outline
    // (19), so the ends are full half circles.
    const double radius = m_cornerRadius == automaticRadius ? std::min(width(), height()) / 2.0 : m_cornerRadius;
    return radius - 0.5;
}

void VXColorCapsule::drawRect(QPainter &painter, const QRectF &)
{
    QPainterPath shape;
    shape.addRoundedRect(outlineRect(), outlineRadius(), outlineRadius());
    painter.setRenderHint(QPainter::Antialiasing);
    const QVXPalette &colours = usedPalette();
    painter.fillPath(shape, platform::imaging::toQBrush(colours.color(QStringLiteral("shadedBackground"))));
    // The pen is 1 wide on an outline inset by 0.5, so its outer edge just meets the bounds.
    painter.strokePath(shape, QPen(platform::imaging::toQColor(colours.color(QStringLiteral("controlUIStroke"))), 1.0));
}

}  // namespace Tessarine
