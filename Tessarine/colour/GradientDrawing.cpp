#include "Tessarine/colour/GradientDrawing.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "platform/imaging/QColorBridge.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <numbers>

using platform::foundation::Color;
using platform::foundation::GradientStops;

namespace Tessarine::GradientDrawing {

GradientStops evenlySpaced(const QList<Color> &colors)
{
    GradientStops stops;
    const qsizetype count = colors.size();
    for (qsizetype i = 0; i < count; ++i)
        stops.append({count > 1 ? double(i) / double(count - 1) : 0.0, colors[i]});
    return stops;
}

Color interpolatedColor(const GradientStops &stops, double location)
{
    if (stops.size() < 2)
        return {};
    if (location <= stops.front().location)
        return stops.front().color;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        const auto &low = stops[i - 1];
        const auto &high = stops[i];
        if (location <= high.location) {
            const double span = high.location - low.location;
            const double fraction = span > 0 ? (location - low.location) / span : 1.0;
            return NSColorExtension::blended(low.color, fraction, high.color);
        }
    }
    return stops.back().color;
}

void fill(QPainter &painter, const QRectF &rect, const GradientStops &stops, double angle)
{
    if (stops.isEmpty() || rect.isEmpty())
        return;
    const double radians = angle * std::numbers::pi / 180.0;
    // y grows downwards here, so the direction's y is turned over.
    const QPointF direction(std::cos(radians), -std::sin(radians));
    const double half = (rect.width() * std::abs(direction.x()) + rect.height() * std::abs(direction.y())) / 2;
    QLinearGradient gradient(rect.center() - direction * half, rect.center() + direction * half);
    gradient.setStops(platform::imaging::toQGradientStops(stops));
    painter.fillRect(rect, gradient);
}

}  // namespace Tessarine::GradientDrawing
