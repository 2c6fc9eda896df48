#include "Tessarine/expressions/OutlineRoutine.h"

#include "platform/imaging/ProcessorShading.h"

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorSampler;

namespace Tessarine {

// Named apart, since the files of a module may be compiled as one.
namespace outlineRoutine {

// The source over the widened shape's coverage in opaque black, as the kernel text lays it.
void outline(const ProcessorKernelCall &call)
{
    const ProcessorSampler &source = call.samplers[0];
    const ProcessorSampler &widened = call.samplers[1];
    platform::imaging::shading::forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D top = source.sample(p.x(), p.y());
        const float coverage = widened.sample(p.x(), p.y()).w();
        return top + QVector4D(0, 0, 0, coverage * (1.0f - top.w()));
    });
}

}  // namespace outlineRoutine

void addOutlineRoutine()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXOutlineFilter"), QStringLiteral("outline"), outlineRoutine::outline);
}

}  // namespace Tessarine
