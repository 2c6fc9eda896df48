/*
 * Converts between encoded and linear sRGB, and between QColor and premultiplied linear
 * components. Alpha itself is never passed through the curve.
 */
#include "platform/imaging/WorkingColour.h"

#include <algorithm>
#include <cmath>

namespace platform::imaging::colour {

// The curve is mirrored about zero, so extended colours with negative channels survive: 0.5 gives
// about 0.214 and -0.5 about -0.214.
double linearFromSrgb(double encoded)
{
    const double magnitude = std::abs(encoded);
    const double linear = magnitude <= 0.04045 ? magnitude / 12.92 : std::pow((magnitude + 0.055) / 1.055, 2.4);
    return std::copysign(linear, encoded);
}

double srgbFromLinear(double linear)
{
    const double magnitude = std::abs(linear);
    const double encoded = magnitude <= 0.0031308 ? magnitude * 12.92 : 1.055 * std::pow(magnitude, 1 / 2.4) - 0.055;
    return std::copysign(encoded, linear);
}

QVector4D working(const QColor &colour)
{
    const QColor rgb = colour.toExtendedRgb();
    const double alpha = std::clamp(rgb.alphaF(), 0.0f, 1.0f);
    // Linearised before alpha is applied; fromWorking() undoes the two in reverse order. An
    // encoded 0.5 at alpha 0.5 becomes about 0.107.
    return QVector4D(float(linearFromSrgb(rgb.redF()) * alpha), float(linearFromSrgb(rgb.greenF()) * alpha),
                     float(linearFromSrgb(rgb.blueF()) * alpha), float(alpha));
}

QColor fromWorking(const QVector4D &components)
{
    const double alpha = std::clamp(double(components.w()), 0.0, 1.0);
    // With no alpha the colour cannot be recovered, so the channels become 0 instead of dividing
    // by zero.
    auto channel = [alpha](float value) { return alpha > 0 ? srgbFromLinear(value / alpha) : 0.0; };
    QColor colour = QColor::fromRgbF(float(channel(components.x())), float(channel(components.y())),
                                     float(channel(components.z())), float(alpha));
    return colour;
}

}  // namespace platform::imaging::colour
