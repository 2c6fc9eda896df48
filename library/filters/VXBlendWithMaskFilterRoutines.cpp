#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The image where the mask's premultiplied luminance is set, the background elsewhere, inside
// the bounds (minimum x, minimum y, maximum x, maximum y); transparent outside them.
void blendWithMask(const ProcessorKernelCall &call)
{
    const auto &background = call.samplers[0];
    const auto &image = call.samplers[1];
    const auto &mask = call.samplers[2];
    const QVector4D bounds = call.values[0];
    forEachPixelReading<3>(call, {&background, &image, &mask}, [&](const QVector2D &p, const std::array<QVector4D, 3> &read) {
        if (p.x() < bounds.x() || p.y() < bounds.y() || p.x() >= bounds.z() || p.y() >= bounds.w())
            return QVector4D();
        const float m = std::clamp(QVector3D::dotProduct(read[2].toVector3D(), luminanceWeights), 0.0f, 1.0f);
        return mix(read[0], read[1], m);
    });
}

}  // namespace
}  // namespace processorroutine

void addBlendWithMaskFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXBlendWithMaskFilter"), QStringLiteral("blendWithMask"),
                                             processorroutine::blendWithMask);
}
