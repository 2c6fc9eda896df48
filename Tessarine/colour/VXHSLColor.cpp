/*
 * Converts HSL to RGB, blends two HSL colours and codes them under four keys.
 */
#include "Tessarine/colour/VXHSLColor.h"

#include "Tessarine/colour/VXRGBColor.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"

#include <cmath>

namespace Tessarine {

namespace {

// One RGB channel at hue position t, between the low value p and the high value q. A single turn
// is added or taken off, which is enough for a hue from 0 to 1 shifted by a third.
double channel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (6 * t < 1)
        return p + (q - p) * 6 * t;
    if (2 * t < 1)
        return q;
    if (3 * t < 2)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

}  // namespace

VXRGBColor VXHSLColor::rgbColor() const
{
    // Pure green, h 1/3, s 1, l 0.5, gives q = 1 and p = 0, hence channels 0, 1, 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return VXRGBColor(channel(p, q, h + 1.0 / 3), channel(p, q, h), channel(p, q, h - 1.0 / 3), a);
}

VXHSLColor VXHSLColor::blended(double fraction, const VXHSLColor &other, HUERotation rotation) const
{
    auto mix = [fraction](double mine, double theirs) { return fraction * theirs + (1 - fraction) * mine; };
    double hue = mix(h, other.h);
    // Moving the other hue by a full turn forces the direction. Up from 0.9 to 0.1 at 0.75 mixes
    // 0.9 with 1.1 to 1.05, reduced to 0.05.
    if (rotation == HUERotation::up && h > other.h) {
        hue = mix(h, other.h + 1);
        hue -= std::floor(hue);
    } else if (rotation == HUERotation::down && other.h > h) {
        hue = mix(h, other.h - 1);
        hue -= std::floor(hue);
    }
    return VXHSLColor{hue, mix(s, other.s), mix(l, other.l), mix(a, other.a)};
}

void VXHSLColor::encode(platform::foundation::ArchiveEncoder &encoder) const
{
    encoder.encodeDouble(QStringLiteral("h"), h);
    encoder.encodeDouble(QStringLiteral("s"), s);
    encoder.encodeDouble(QStringLiteral("l"), l);
    encoder.encodeDouble(QStringLiteral("a"), a);
}

VXHSLColor VXHSLColor::decode(const platform::foundation::ArchiveDecoder &decoder)
{
    return VXHSLColor{decoder.decodeDouble(QStringLiteral("h")), decoder.decodeDouble(QStringLiteral("s")),
                      decoder.decodeDouble(QStringLiteral("l")), decoder.decodeDouble(QStringLiteral("a"))};
}

}  // namespace Tessarine
