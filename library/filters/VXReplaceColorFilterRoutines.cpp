#include "library/filters/VXReplaceColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

#include <algorithm>

using namespace processorcolour;
using platform::imaging::ProcessorKernelCall;

namespace {

void replaceHue(const ProcessorKernelCall &call)
{
    const float sourceHue = call.values[0].x();
    const float targetHue = call.values[1].x();
    const float targetAlpha = call.values[2].x();
    const QVector4D ratios = call.values[3];
    const float tolerance = std::max(call.values[4].x() * 0.5f, 1e-5f);
    forEachEncodedColour(call, [&](const Rgb &e, float alpha) {
        const Hsv hsv = hsvOf(e);
        const float w = std::clamp(1.0f - hueDistance(hsv[0], sourceHue) / tolerance, 0.0f, 1.0f);
        const Hsv moved = {fract(hsv[0] - sourceHue + targetHue + 1.0f), std::clamp(hsv[1] * ratios.x(), 0.0f, 1.0f),
                           std::clamp(hsv[2] * ratios.y(), 0.0f, 1.0f)};
        const Rgb replaced = rgbOf(moved);
        return premultipliedFromEncoded(Rgb{mix(e[0], replaced[0], w), mix(e[1], replaced[1], w), mix(e[2], replaced[2], w)},
                                        mix(alpha, alpha * targetAlpha, w));
    });
}

}  // namespace

void addReplaceColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXReplaceColorFilter"), QStringLiteral("replaceHue"), replaceHue);
}
