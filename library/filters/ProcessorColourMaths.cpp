#include "library/filters/ProcessorColourMaths.h"

#include "platform/imaging/TransferCurve.h"
#include "platform/imaging/WorkingColour.h"

#include <algorithm>
#include <cmath>

using platform::imaging::TransferCurve;

namespace processorcolour {

float encodedFromLinear(float linear)
{
    // The table's steps are far below an 8-bit level and spare a power per channel.
    const float held = std::max(linear, 0.0f);
    return held <= 1.0f ? TransferCurve::encode()(held) : float(platform::imaging::colour::srgbFromLinear(held));
}

float linearFromEncoded(float encoded)
{
    const float held = std::max(encoded, 0.0f);
    return held <= 1.0f ? TransferCurve::decode()(held) : float(platform::imaging::colour::linearFromSrgb(held));
}

Rgb encodedFromLinear(const Rgb &linear)
{
    return {encodedFromLinear(linear[0]), encodedFromLinear(linear[1]), encodedFromLinear(linear[2])};
}

Rgb linearFromEncoded(const Rgb &encoded)
{
    return {linearFromEncoded(encoded[0]), linearFromEncoded(encoded[1]), linearFromEncoded(encoded[2])};
}

Rgb encodedStraightColour(const QVector4D &premultiplied)
{
    const float alpha = premultiplied.w();
    Rgb encoded = encodedFromLinear(Rgb{premultiplied.x() / alpha, premultiplied.y() / alpha, premultiplied.z() / alpha});
    for (float &channel : encoded)
        channel = std::min(channel, 1.0f);
    return encoded;
}

QVector4D premultipliedFromEncoded(const Rgb &encoded, float alpha)
{
    const Rgb linear = linearFromEncoded(encoded);
    return QVector4D(linear[0] * alpha, linear[1] * alpha, linear[2] * alpha, alpha);
}

Hsv hsvOf(const Rgb &c)
{
    const float high = std::max(c[0], std::max(c[1], c[2]));
    const float low = std::min(c[0], std::min(c[1], c[2]));
    const float d = high - low;
    float h = 0.0f;
    if (d > 0.0f) {
        if (c[0] == high)
            h = (c[1] - c[2]) / d;
        else if (c[1] == high)
            h = 2.0f + (c[2] - c[0]) / d;
        else
            h = 4.0f + (c[0] - c[1]) / d;
    }
    return {fract(h / 6.0f + 1.0f), high > 0.0f ? d / high : 0.0f, high};
}

Rgb rgbOf(const Hsv &hsv)
{
    const float v = hsv[2];
    if (hsv[1] <= 0.0f)
        return {v, v, v};
    const float h = hsv[0] * 6.0f;
    const float i = std::floor(h);
    const float f = h - i;
    const float p = v * (1.0f - hsv[1]);
    const float q = v * (1.0f - hsv[1] * f);
    const float t = v * (1.0f - hsv[1] * (1.0f - f));
    switch (int(i)) {
    case 0:
    case 6: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

float hueDistance(float first, float second)
{
    const float d = std::abs(first - second);
    return std::min(d, 1.0f - d);
}

float fract(float value)
{
    return value - std::floor(value);
}

float mix(float from, float to, float weight)
{
    return from * (1.0f - weight) + to * weight;
}

}  // namespace processorcolour
