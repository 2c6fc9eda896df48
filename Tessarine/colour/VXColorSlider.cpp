#include "Tessarine/colour/VXColorSlider.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/colour/LabelColors.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/PickerMarker.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using platform::foundation::Color;
using platform::imaging::toQBrush;
using platform::imaging::toQColor;

namespace Tessarine {

VXColorSlider::VXColorSlider(QWidget *parent)
    : Slider(parent)
    , m_startColor(Color::deviceRGB(1, 0, 0, 1))
    , m_endColor(Color::calibratedWhite(0.5, 1))
{
}

void VXColorSlider::setStartColor(const Color &color)
{
    m_startColor = color;
    setNeedsDisplay();
}

void VXColorSlider::setEndColor(const Color &color)
{
    m_endColor = color;
    setNeedsDisplay();
}

double VXColorSlider::fraction() const
{
    const double range = maxValue() - minValue();
    return range > 0 ? (doubleValue() - minValue()) / range : 0.0;
}

Color VXColorSlider::currentColor() const
{
    const Color color = NSColorExtension::blended(m_startColor, fraction(), m_endColor);
    if (color.isValid())
        return color;
    platform::foundation::Log::warning(QStringLiteral("Cannot get blended color for Color Slider"));
    return m_startColor;
}

QMarginsF VXColorSlider::alignmentRectInsets() const
{
    return m_barInside ? QMarginsF(1, 1, 1, 1) : QMarginsF();
}

VXColorSlider::Geometry VXColorSlider::geometry(const QSizeF &size, bool barInside)
{
    Geometry g;
    g.bounds = QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const double w = g.bounds.width();
    const double h = g.bounds.height();
    g.radius = std::min(w, h) / 2;
    g.length = std::max(w, h);
    g.horizontal = h < w;
    g.bar = barInside ? g.bounds.adjusted(1, 2, -1, -2) : g.bounds;
    g.barRadius = barInside ? g.radius - 2 : g.radius;
    g.startLocation = g.length > 0 ? g.radius / g.length : 0;
    g.endLocation = 1 - g.startLocation;
    g.knobDiameter = 2 * g.radius - 2;
    return g;
}

QPointF VXColorSlider::Geometry::knobCentre(double fraction) const
{
    const double along = radius + (length - 2 * radius) * fraction;
    // A vertical slider runs from the bottom up.
    if (horizontal)
        return {bounds.left() + along, bounds.top() + radius};
    return {bounds.left() + radius, bounds.bottom() - along};
}

void VXColorSlider::drawRect(QPainter &painter, const QRectF &)
{
    const Geometry g = geometry(size(), m_barInside);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(g.bar, std::max(0.0, g.barRadius), std::max(0.0, g.barRadius));
    // The checkerboard lines up with the window's, so neighbouring sliders show one pattern.
    painter.setBrushOrigin(0, -mapTo(window(), QPoint()).y());
    painter.fillPath(bar, toQBrush(NSColorExtension::checkerboardPattern()));
    painter.save();
    painter.setClipPath(bar);
    GradientDrawing::fill(painter, g.bar,
                          {{g.startLocation, m_startColor}, {g.endLocation, m_endColor}},
                          g.horizontal ? 0 : 90);
    painter.restore();
    painter.strokePath(bar, QPen(toQColor(LabelColors::tertiary(*this)), 1));

    PickerMarker::draw(painter, g.knobCentre(fraction()), g.knobDiameter / 2, currentColor(), true);
}

}  // namespace Tessarine
