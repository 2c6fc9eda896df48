#include "Tessarine/colour/VXPaletteColorView.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tessarine {

VXPaletteColorView::VXPaletteColorView(QWidget *parent)
    : View(parent)
{
    observePalette(*this);
}

void VXPaletteColorView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    setNeedsDisplay();
}

void VXPaletteColorView::setColorName(std::optional<QString> name)
{
    m_colorName = std::move(name);
    setNeedsDisplay();
}

void VXPaletteColorView::setColorNameText(const QString &name)
{
    setColorName(name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void VXPaletteColorView::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observePalette(*this);
}

void VXPaletteColorView::awakeFromNib()
{
    View::awakeFromNib();
    paletteNeedsRedrawWithNotification(*this);
    observePalette(*this);
}

double VXPaletteColorView::effectiveRadius() const
{
    return m_cornerRadius == automaticRadius ? std::min(width(), height()) / 2.0 : m_cornerRadius;
}

void VXPaletteColorView::draw(QPainter &painter, const platform::foundation::Color &color)
{
    QPainterPath shape;
    shape.addRoundedRect(bounds(), effectiveRadius(), effectiveRadius());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, platform::imaging::toQBrush(color));
}

void VXPaletteColorView::drawRect(QPainter &painter, const QRectF &)
{
    if (m_colorName)
        draw(painter, usedPalette().color(*m_colorName));
}

}  // namespace Tessarine
