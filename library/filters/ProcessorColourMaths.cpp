/*
 * Converts pixels between premultiplied linear and straight sRGB-encoded form, and measures hue
 * differences.
 */
#include "library/filters/ProcessorColourMaths.h"

#include <algorithm>
#include <cmath>

namespace processorcolour {

using namespace platform::imaging::shading;

float hueDistance(float first, float second)
{
    // Hues 0.9 and 0.1 differ by 0.8 directly but by 0.2 across red.
    const float d = std::abs(first - second);
    return std::min(d, 1.0f - d);
}

QVector3D encodedStraightColour(const QVector4D &premultiplied)
{
    // Encoding is not linear, so alpha must be divided out first.
    const QVector3D encoded = encodedFromLinear(premultiplied.toVector3D() / premultiplied.w());
    return QVector3D(std::min(encoded.x(), 1.0f), std::min(encoded.y(), 1.0f), std::min(encoded.z(), 1.0f));
}

QVector4D premultipliedFromEncoded(const QVector3D &encoded, float alpha)
{
    return premultiply(QVector4D(linearFromEncoded(encoded), alpha));
}

}  // namespace processorcolour
