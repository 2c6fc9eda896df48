#include "library/filters/VXReflectionFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <algorithm>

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
    // Above the mirror line the image, below it the image mirrored a row at a time, fading.
    forEachRun(call, [&](const PixelRun &run) {
        float *end = run.out + qsizetype(run.count) * 4;
        if (run.y >= mirrorLine) {
            image.sampleRun(run.x, run.y, 1.0f, 0.0f, run.count, run.out);
        } else if (run.y > bandTop || reflectionHeight <= 0.0f) {
            std::fill(run.out, end, 0.0f);
        } else {
            image.sampleRun(run.x, 2.0f * mirrorLine - run.y - gap, 1.0f, 0.0f, run.count, run.out);
            const float fade = std::clamp(intensity * (1.0f - (bandTop - run.y) / reflectionHeight), 0.0f, 1.0f);
            std::transform(run.out, end, run.out, [fade](float value) { return value * fade; });
        }
    });
}

}  // namespace reflectionRoutines

void addReflectionFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXReflectionFilter"), QStringLiteral("reflection"), reflectionRoutines::reflection);
}
