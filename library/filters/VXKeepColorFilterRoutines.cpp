/*
 * Blends each encoded colour toward its own grey as its hue moves away from the kept one, and adds
 * that routine to the processor kernels.
 */
#include "library/filters/VXKeepColorFilterRoutines.h"

#include "library/filters/ProcessorColourMaths.h"

#include <algorithm>

using namespace processorcolour;
using namespace platform::imaging::shading;
using platform::imaging::ProcessorKernelCall;

namespace {

void keepHue(const ProcessorKernelCall &call)
{
    const float hue = call.values[0].x();
    // The floor keeps an intensity of 0 from dividing by 0. An intensity of 0.4 gives 0.2, so a
    // hue 0.05 away keeps a weight of 0.75.
    const float tolerance = std::max(call.values[1].x() * 0.5f, 1e-5f);
    forEachEncodedColour(call, [&](const QVector3D &e, float alpha) {
        const float w = std::clamp(1.0f - hueDistance(hsvOf(e).x(), hue) / tolerance, 0.0f, 1.0f);
        const float grey = QVector3D::dotProduct(e, luminanceWeights);
        return premultipliedFromEncoded(mix(splat(grey), e, w), alpha);
    });
}

}  // namespace

void addKeepColorFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXKeepColorFilter"), QStringLiteral("keepHue"), keepHue);
}
