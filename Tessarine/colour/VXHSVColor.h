#pragma once

namespace platform::foundation {
class ArchiveDecoder;
class ArchiveEncoder;
}  // namespace platform::foundation

namespace Tessarine {

struct VXRGBColor;

// A colour as hue (a fraction of a turn), saturation, value (the largest RGB component) and
// alpha, all doubles nominally 0 to 1 and never clamped. A plain value without equality.
struct VXHSVColor {
    double h;
    double s;
    double v;
    double a;

    // A saturation that is negative or not a number gives the grey (v, v, v) with alpha 1.
    VXRGBColor rgbColor() const;

    // The coded form: a keyed object "h", "s", "v", "a"; all four keys are required.
    void encode(platform::foundation::ArchiveEncoder &encoder) const;
    static VXHSVColor decode(const platform::foundation::ArchiveDecoder &decoder);
};

}  // namespace Tessarine
