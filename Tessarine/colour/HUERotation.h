#pragma once

#include <optional>

namespace Tessarine {

// The direction in which a hue is blended (VXHSLColor::blended).
enum class HUERotation : int {
    either = 0,  // straight interpolation, no wrap
    up = 1,      // the hue only increases, wrapping from 1 to 0
    down = 2,    // the hue only decreases, wrapping from 0 to 1
};

// No value for a raw value other than 0, 1 or 2.
std::optional<HUERotation> hueRotationFromRawValue(int rawValue);

// The raw value, which is also the rotation's identity.
constexpr int rawValue(HUERotation rotation) { return static_cast<int>(rotation); }

}  // namespace Tessarine
