#include "library/filters/BlendAndColourRoutines.h"
#include "platform/imaging/ProcessorShading.h"

namespace processorroutine {

using namespace platform::imaging::shading;

namespace {

using platform::imaging::ProcessorKernelCall;

// The fully saturated colour of the hue (a fraction of a turn).
QVector3D hueColour(float h)
{
    const float offsets[3] = {0.0f, 2.0f / 3.0f, 1.0f / 3.0f};
    float channels[3];
    for (int channel = 0; channel < 3; ++channel)
        channels[channel] = std::clamp(std::abs(fract(h + offsets[channel]) * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    return QVector3D(channels[0], channels[1], channels[2]);
}

// Each pixel's tone (its encoded luminance) looked up in the gradient, tinted by the colour of
// the adjustment (hue, saturation, k, 1 - k), alpha kept.
void gradientMap(const ProcessorKernelCall &call)
{
    const auto &image = call.samplers[0];
    const auto &lookup = call.samplers[1];
    const QVector4D adjustment = call.values[0];
    const QVector4D box = lookup.extent();
    const float lookupY = box.y() + 0.5f * box.w();
    const QVector3D shade = mix(splat(1.0f), hueColour(adjustment.x()), adjustment.y());
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = unpremultiply(sample(image, p));
        const float tone = std::clamp(encodedFromLinear(QVector3D::dotProduct(c.toVector3D(), luminanceWeights)), 0.0f, 1.0f);
        const QVector4D mapped = unpremultiply(lookup.sample(box.x() + tone * box.z(), lookupY));
        const QVector3D rgb = clamp(splat(adjustment.z()) + adjustment.w() * mapped.toVector3D() * shade, 0.0f, 1.0f);
        return QVector4D(rgb * c.w(), c.w());
    });
}

}  // namespace
}  // namespace processorroutine

void addGradientMapFilterRoutines()
{
    platform::imaging::ProcessorKernels::add(QStringLiteral("VXGradientMapFilter"), QStringLiteral("gradientMap"),
                                             processorroutine::gradientMap);
}
