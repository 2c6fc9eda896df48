#include "library/filters/VXSimpleShadowFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

// Named apart, since the files of a module may be compiled as one.
namespace shadowRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

void silhouette(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    // The colour comes encoded and straight: linear and premultiplied once for every pixel.
    const QVector4D encoded = call.values[0];
    const QVector4D shadow = premultiply(QVector4D(linearFromEncoded(encoded.toVector3D()), encoded.w()));
    const float colour[4] = {shadow.x(), shadow.y(), shadow.z(), shadow.w()};
    RunReads read;
    forEachRun(call, [&](const PixelRun &run) {
        readRun(image, run, read);
        for (qsizetype k = 0; k < qsizetype(run.count) * 4; ++k)
            run.out[k] = read[size_t(k | 3)] * colour[k & 3];
    });
}

}  // namespace shadowRoutines

void addSimpleShadowFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXSimpleShadowFilter"), QStringLiteral("silhouette"), shadowRoutines::silhouette);
}
