#include "Tessarine/colour/ImageWrapRoutine.h"

#include "platform/imaging/ProcessorShading.h"

#include <cmath>

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorSampler;

namespace Tessarine {

// Named apart, since the files of a module may be compiled as one.
namespace imageWrapRoutine {

constexpr float fullTurn = 6.283185307179586f;

void imageWrap(const ProcessorKernelCall &call)
{
    const ProcessorSampler &picture = call.samplers[0];
    const QVector4D extent = picture.extent();
    const float centreX = extent.x() + 0.5f * extent.z(), centreY = extent.y() + 0.5f * extent.w();
    const float rim = 0.5f * extent.z();
    platform::imaging::shading::forEachPixel(call, [&](const QVector2D &p) {
        const float dx = p.x() - centreX, dy = p.y() - centreY;
        const float rho = std::sqrt(dx * dx + dy * dy) / rim;
        float theta = std::atan2(dy, dx);
        if (theta < 0.0f)
            theta += fullTurn;
        const float x = extent.x() + (1.0f - theta / fullTurn) * extent.z();
        const float y = extent.y() + (1.0f - rho) * extent.w();
        return picture.sample(std::clamp(x, extent.x() + 0.5f, extent.x() + extent.z() - 0.5f),
                              std::clamp(y, extent.y() + 0.5f, extent.y() + extent.w() - 0.5f));
    });
}

}  // namespace imageWrapRoutine

void addImageWrapRoutine()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("ImageWrap"), QStringLiteral("imageWrap"), imageWrapRoutine::imageWrap);
}

}  // namespace Tessarine
