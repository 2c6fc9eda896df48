/*
 * Registers and runs the kernel that composites a pattern onto a background.
 */
#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The pattern laid over the background inside the background's shape (source atop).
void overlayPattern(const ProcessorKernelCall &call)
{
    const auto &background = call.samplers[0];
    const auto &pattern = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D b = sample(background, p);
        const QVector4D t = sample(pattern, p);
        // Works on premultiplied colours, and the background's alpha survives: with 0.5 for both
        // alphas it is 0.5 * 0.5 + 0.5 * 0.5 = 0.5. Where the background is fully transparent, the
        // pattern vanishes too.
        return t * b.w() + b * (1.0f - t.w());
    });
}

}  // namespace
}  // namespace processorroutine

void addImageOverlayFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXImageOverlayFilter"), QStringLiteral("overlayPattern"),
                                             processorroutine::overlayPattern);
}
