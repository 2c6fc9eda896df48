/*
 * Copies the already transformed image inside a rectangle and leaves transparent pixels outside
 * it. No geometry is computed here: the sampler delivers the placed picture.
 */
#include "library/filters/VXAffineTransformFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

// Named apart, since the files of a module may be compiled as one.
namespace placementRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

void placeInRectangle(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const QVector4D destination = call.values[0];
    const float lowX = destination.x(), lowY = destination.y();
    const float highX = destination.x() + destination.z(), highY = destination.y() + destination.w();
    forEachPixel(call, [&](const QVector2D &p) {
        // Low edges belong to the rectangle and high edges do not: with x = 0 and width 100, the
        // centre 99.5 is kept and 100.5 is dropped.
        if (p.x() < lowX || p.y() < lowY || p.x() >= highX || p.y() >= highY)
            return QVector4D();
        return sample(image, p);
    });
}

}  // namespace placementRoutines

void addAffineTransformFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXAffineTransformFilter"), QStringLiteral("placeInRectangle"), placementRoutines::placeInRectangle);
}
