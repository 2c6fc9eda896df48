#include "library/filters/VXKeepColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

#include <algorithm>

using namespace processorcolour;
using platform::imaging::ProcessorKernelCall;

namespace {

void keepHue(const ProcessorKernelCall &call)
{
    const float hue = call.values[0].x();
    const float tolerance = std::max(call.values[1].x() * 0.5f, 1e-5f);
    forEachEncodedColour(call, [&](const Rgb &e, float alpha) {
        const float w = std::clamp(1.0f - hueDistance(hsvOf(e)[0], hue) / tolerance, 0.0f, 1.0f);
        const float grey = e[0] * 0.2126f + e[1] * 0.7152f + e[2] * 0.0722f;
        return premultipliedFromEncoded(Rgb{mix(grey, e[0], w), mix(grey, e[1], w), mix(grey, e[2], w)}, alpha);
    });
}

}  // namespace

void addKeepColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXKeepColorFilter"), QStringLiteral("keepHue"), keepHue);
}
