#include "platform/imaging/QColorBridge.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace platform::imaging {

using foundation::Color;

namespace {

float component(double value)
{
    return std::isnan(value) ? 0.0f : float(value);
}

float alphaComponent(double value)
{
    return float(std::clamp(std::isnan(value) ? 0.0 : value, 0.0, 1.0));
}

bool inUnitRange(double value)
{
    return value >= 0 && value <= 1;
}

}  // namespace

QColor toQColor(const Color &color)
{
    if (!color.isValid() || color.isPattern())
        return QColor();
    if (color.space() == Color::Space::deviceRGB && inUnitRange(color.red()) && inUnitRange(color.green())
        && inUnitRange(color.blue()))
        return QColor::fromRgbF(component(color.red()), component(color.green()), component(color.blue()),
                                alphaComponent(color.alpha()));
    // Setting each component of an extended colour keeps its range; the RGB constructors would
    // clamp to 0 to 1.
    QColor extended = QColor(Qt::black).toExtendedRgb();
    extended.setRedF(component(color.red()));
    extended.setGreenF(component(color.green()));
    extended.setBlueF(component(color.blue()));
    extended.setAlphaF(alphaComponent(color.alpha()));
    return extended;
}

Color colorFromQColor(const QColor &color)
{
    if (!color.isValid())
        return Color();
    if (color.spec() == QColor::ExtendedRgb)
        return Color::calibratedRGB(color.redF(), color.greenF(), color.blueF(), color.alphaF());
    // The 16-bit steps divided in double precision: 8-bit colours come out as n / 255 exactly.
    const QRgba64 rgb = color.toRgb().rgba64();
    constexpr double steps = 65535;
    return Color::deviceRGB(rgb.red() / steps, rgb.green() / steps, rgb.blue() / steps, rgb.alpha() / steps);
}

QBrush toQBrush(const Color &color)
{
    if (color.isPattern())
        return QBrush(color.patternImage().value<QImage>());
    if (!color.isValid())
        return QBrush();
    return QBrush(toQColor(color));
}

QGradientStops toQGradientStops(const foundation::GradientStops &stops)
{
    QGradientStops converted;
    converted.reserve(stops.size());
    for (const foundation::GradientStop &stop : stops)
        converted.append({stop.location, toQColor(stop.color)});
    return converted;
}

Color colorFromQBrush(const QBrush &brush)
{
    if (brush.style() == Qt::TexturePattern)
        return Color::pattern(QVariant(brush.textureImage()));
    if (brush.style() == Qt::SolidPattern)
        return colorFromQColor(brush.color());
    return Color();
}

foundation::GradientStops gradientStopsFromQt(const QGradientStops &stops)
{
    foundation::GradientStops converted;
    converted.reserve(stops.size());
    for (const QGradientStop &stop : stops)
        converted.append({stop.first, colorFromQColor(stop.second)});
    return converted;
}

}  // namespace platform::imaging
