#include "library/filters/VXReflectionFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

// Named apart, since the files of a module may be compiled as one.
namespace reflectionRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

void reflection(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const float mirrorLine = call.values[0].x();
    const float intensity = call.values[1].x();
    const float reflectionHeight = call.values[2].x();
    const float gap = call.values[3].x();
    const float bandTop = mirrorLine - gap;
    forEachPixel(call, [&](const QVector2D &p) {
        if (p.y() >= mirrorLine)
            return sample(image, p);
        if (p.y() > bandTop || reflectionHeight <= 0.0f)
            return QVector4D();
        const float fade = std::clamp(intensity * (1.0f - (bandTop - p.y()) / reflectionHeight), 0.0f, 1.0f);
        return image.sample(p.x(), 2.0f * mirrorLine - p.y() - gap) * fade;
    });
}

}  // namespace reflectionRoutines

void addReflectionFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXReflectionFilter"), QStringLiteral("reflection"), reflectionRoutines::reflection);
}
