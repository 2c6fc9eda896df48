#pragma once

#include <cstddef>

namespace platform::imaging {

// The sRGB transfer curve and its inverse in floats, worked out at every value (never looked up)
// without a power function (RationalPower), within a few units of the float's last place of the
// exact curve (colour::srgbFromLinear, colour::linearFromSrgb): negative values count as 0,
// values beyond 1, which linear light may hold, follow the curve on, and infinity and NaN stay
// as they are.
class SrgbCurve {
public:
    static float encoded(float linear);
    static float linear(float encoded);
    // Values in place, a vector of them at a time, as encoded() (toward linear light, linear())
    // gives each.
    static void convertValues(float *values, std::ptrdiff_t count, bool towardLinear);
    // Premultiplied RGBA pixels in place, a vector of them at a time: each colour through the
    // curve (toward linear light, its inverse) before premultiplication, alpha kept; pixels
    // nothing covers (alpha not above 0) all 0.
    static void convertPixels(float *pixels, std::ptrdiff_t count, bool towardLinear);
};

}  // namespace platform::imaging
