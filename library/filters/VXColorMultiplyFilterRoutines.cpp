/*
 * Multiplies each sampled pixel by one constant colour and registers that routine for the
 * processor.
 */
#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The premultiplied pixel times the premultiplied linear tint, alpha included.
void multiplyByColour(const ProcessorKernelCall &call)
{
    const auto &image = call.samplers[0];
    const QVector4D tint = call.values[0];
    // The product of two premultiplied colours is itself premultiplied, so no division is needed:
    // half-opaque white times half-opaque white gives 0.25 in all four channels.
    forEachPixel(call, [&](const QVector2D &p) { return sample(image, p) * tint; });
}

}  // namespace
}  // namespace processorroutine

void addColorMultiplyFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXColorMultiplyFilter"), QStringLiteral("multiplyByColour"),
                                             processorroutine::multiplyByColour);
}
