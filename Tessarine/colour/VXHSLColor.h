#pragma once

#include "Tessarine/colour/HUERotation.h"

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

struct VXRGBColor;

// A colour as hue (a fraction of a turn: 0 red, 1/3 green, 2/3 blue), saturation, lightness and
// alpha, all doubles nominally 0 to 1 and never clamped. A plain value without equality.
struct VXHSLColor {
    double h;
    double s;
    double l;
    double a;

    VXRGBColor rgbColor() const;
    // s, l and a blend linearly; the hue blends in the direction the rotation asks for, and a
    // hue that wraps past 1 or 0 is reduced to its fractional part.
    VXHSLColor blended(double fraction, const VXHSLColor &other, HUERotation rotation) const;

    // The coded form: a keyed object "h", "s", "l", "a"; all four keys are required.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXHSLColor decode(const platform::foundation::ArchiveDecoder &decoder);
};

}  // namespace Tessarine
