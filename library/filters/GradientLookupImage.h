#pragma once

#include "platform/foundation/GradientStop.h"
#include "platform/imaging/Image.h"

// The 1024 x 1 picture of a gradient that gradient kernels sample: the first colour at x = 0,
// the last at x = 1024, extent (0, 0, 1024, 1). Drawn once per gradient change, never per render.
class GradientLookupImage {
public:
    static constexpr int width = 1024;
    // A null image for a gradient without stops.
    static platform::imaging::Image render(const platform::foundation::GradientStops &gradient);
};
