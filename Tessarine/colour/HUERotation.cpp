#include "Tessarine/colour/HUERotation.h"

namespace Tessarine {

std::optional<HUERotation> hueRotationFromRawValue(int rawValue)
{
    switch (rawValue) {
    case 0: return HUERotation::either;
    case 1: return HUERotation::up;
    case 2: return HUERotation::down;
    default: return std::nullopt;
    }
}

}  // namespace Tessarine
