/*
 * Supplies the processor version of the dimmedBlackAndWhite kernel routine;
 * addDimmedBWFilterRoutines has to run before it can be found under the filter's name and its own.
 */
#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The straight colour's luminance times the brightness, as grey with the pixel's alpha.
void dimmedBlackAndWhite(const ProcessorKernelCall &call)
{
    const auto &image = call.samplers[0];
    const float brightness = call.values[0].x();
    forEachPixel(call, [&](const QVector2D &p) {
        // The weights are applied to straight colour, so alpha is divided out here and multiplied
        // back in the result: premultiplied (0.4, 0.2, 0, 0.5) becomes (0.8, 0.4, 0, 0.5).
        const QVector4D c = unpremultiply(sample(image, p));
        const float y = QVector3D::dotProduct(c.toVector3D(), luminanceWeights) * brightness;
        return QVector4D(y * c.w(), y * c.w(), y * c.w(), c.w());
    });
}

}  // namespace
}  // namespace processorroutine

void addDimmedBWFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXDimmedBWFilter"), QStringLiteral("dimmedBlackAndWhite"),
                                             processorroutine::dimmedBlackAndWhite);
}
