#include "library/filters/VXBlurCompositionFilterRoutines.h"

#include "library/filters/ProcessorPixelLoop.h"

using platform::imaging::ProcessorKernelCall;

namespace {

// The image over its background, which is softened inside the rectangle (x, y, width, height).
void composeBlur(const ProcessorKernelCall &call)
{
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    const platform::imaging::ProcessorSampler &background = call.samplers[1];
    const platform::imaging::ProcessorSampler &softened = call.samplers[2];
    const QVector4D rect = call.values[0];
    const float right = rect.x() + rect.z(), top = rect.y() + rect.w();
    forEachPixelCentre(call, [&](float x, float y) {
        const bool inside = x >= rect.x() && x < right && y >= rect.y() && y < top;
        const QVector4D under = inside ? softened.sample(x, y) : background.sample(x, y);
        const QVector4D c = image.sample(x, y);
        return c + (1.0f - c.w()) * under;
    });
}

}  // namespace

void addBlurCompositionFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXBlurCompositionFilter"), QStringLiteral("composeBlur"), composeBlur);
}
