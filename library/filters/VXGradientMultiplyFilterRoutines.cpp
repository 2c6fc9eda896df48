#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The picture's colour times the straight colour of the gradient laid across it; its alpha kept.
void gradientMultiply(const ProcessorKernelCall &call)
{
    const auto &image = call.samplers[0];
    const auto &gradient = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = sample(image, p);
        const QVector4D g = unpremultiply(sample(gradient, p));
        return QVector4D(c.toVector3D() * g.toVector3D(), c.w());
    });
}

}  // namespace
}  // namespace processorroutine

void addGradientMultiplyFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXGradientMultiplyFilter"), QStringLiteral("gradientMultiply"),
                                             processorroutine::gradientMultiply);
}
