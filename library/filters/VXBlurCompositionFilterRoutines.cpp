/*
 * Lays an image over a background that is swapped for its softened copy within a rectangle, one
 * pixel at a time.
 */
#include "library/filters/VXBlurCompositionFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

using platform::imaging::ProcessorKernelCall;
using namespace platform::imaging::shading;

namespace {

// The image over its background, which is softened inside the rectangle (x, y, width, height).
void composeBlur(const ProcessorKernelCall &call)
{
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    const platform::imaging::ProcessorSampler &background = call.samplers[1];
    const platform::imaging::ProcessorSampler &softened = call.samplers[2];
    const QVector4D rect = call.values[0];
    const float right = rect.x() + rect.z(), top = rect.y() + rect.w();
    forEachPixel(call, [&](const QVector2D &p) {
        // The right and top edges are excluded, so rectangles that abut never claim the same
        // pixel.
        const bool inside = p.x() >= rect.x() && p.x() < right && p.y() >= rect.y() && p.y() < top;
        const QVector4D under = sample(inside ? softened : background, p);
        const QVector4D c = sample(image, p);
        // Source over for premultiplied colours: c already carries its alpha, so only the layer
        // below is scaled. At alpha 0.25, three quarters of it shows.
        return c + (1.0f - c.w()) * under;
    });
}

}  // namespace

void addBlurCompositionFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXBlurCompositionFilter"), QStringLiteral("composeBlur"), composeBlur);
}
