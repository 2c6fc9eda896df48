/*
 * Shifts hues near the source toward the target, with saturation, value and alpha following by the
 * same weight, and adds the routine to the processor kernels.
 */
#include "library/filters/VXReplaceColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

#include <algorithm>

using namespace processorcolour;
using namespace platform::imaging::shading;
using platform::imaging::ProcessorKernelCall;

namespace {

void replaceHue(const ProcessorKernelCall &call)
{
    const float sourceHue = call.values[0].x();
    const float targetHue = call.values[1].x();
    const float targetAlpha = call.values[2].x();
    const QVector4D ratios = call.values[3];
    // Half the intensity either side; the floor avoids a division by 0 at intensity 0.
    const float tolerance = std::max(call.values[4].x() * 0.5f, 1e-5f);
    forEachEncodedColour(call, [&](const QVector3D &e, float alpha) {
        const QVector3D hsv = hsvOf(e);
        const float w = std::clamp(1.0f - hueDistance(hsv.x(), sourceHue) / tolerance, 0.0f, 1.0f);
        // Adding 1 keeps the sum from going negative before the wrap: hue 0.1, source 0.9 and
        // target 0 give 0.2, the same distance past the target as it was past the source.
        const QVector3D moved(fract(hsv.x() - sourceHue + targetHue + 1.0f), std::clamp(hsv.y() * ratios.x(), 0.0f, 1.0f),
                              std::clamp(hsv.z() * ratios.y(), 0.0f, 1.0f));
        // With weight 0.5 and a target alpha of 0.5, an opaque pixel ends at alpha 0.75.
        return premultipliedFromEncoded(mix(e, rgbOf(moved), w), mix(alpha, alpha * targetAlpha, w));
    });
}

}  // namespace

void addReplaceColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXReplaceColorFilter"), QStringLiteral("replaceHue"), replaceHue);
}
