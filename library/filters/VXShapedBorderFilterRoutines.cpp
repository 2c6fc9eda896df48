/*
 * Builds the pieces of a border that follows a picture's shape: a dilated silhouette, the part of
 * it outside the picture, and the picture multiplied by an inner shadow. The dilated result is
 * what maskByCuttingImage expects as its first sampler.
 */
#include "library/filters/VXShapedBorderFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <algorithm>
#include <array>
#include <cmath>

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorKernels;
using namespace platform::imaging::shading;

namespace {

struct Offset {
    float x, y;
};

// The shape's alpha dilated by the radius: the largest alpha at the point and at the given
// number of directions around it, the offsets worked out once per call.
template <int directions>
void pixelRing(const ProcessorKernelCall &call)
{
    const float radius = call.values[0].x();
    std::array<Offset, directions> offsets;
    for (int k = 0; k < directions; ++k) {
        // Even steps around a full turn: with 4 directions, k = 1 is a quarter turn and gives
        // about (0, radius).
        const float turn = 6.28318530718f * float(k) / float(directions);
        offsets[size_t(k)] = {radius * std::cos(turn), radius * std::sin(turn)};
    }
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    forEachPixel(call, [&](const QVector2D &p) {
        // Starting from the point's own alpha means dilation never lowers it, and a radius of 0
        // leaves it as it was.
        float alpha = sample(image, p).w();
        for (const Offset &offset : offsets)
            alpha = std::max(alpha, image.sample(p.x() + offset.x, p.y() + offset.y).w());
        // Alpha in all four places is premultiplied white, ready to be tinted by a plain
        // multiplication.
        return QVector4D(alpha, alpha, alpha, alpha);
    });
}

// The dilated shape where the picture is not.
void maskByCuttingImage(const ProcessorKernelCall &call)
{
    const platform::imaging::ProcessorSampler &dilated = call.samplers[0];
    const platform::imaging::ProcessorSampler &image = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        // Where the picture is opaque the ring is 0; under a soft edge of alpha 0.25 a full
        // dilation leaves 0.75, so border and picture meet without a gap.
        const float ring = sample(dilated, p).w() * (1.0f - sample(image, p).w());
        return QVector4D(ring, ring, ring, ring);
    });
}

// The picture darkened by the inner shadow, its alpha kept.
void innerMultiply(const ProcessorKernelCall &call)
{
    const platform::imaging::ProcessorSampler &image = call.samplers[0];
    const platform::imaging::ProcessorSampler &shadow = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = sample(image, p);
        const QVector4D s = sample(shadow, p);
        // The factor is the premultiplied shadow laid over white: black at alpha 0.4 gives 0.6,
        // and a fully transparent shadow gives 1 and changes nothing.
        return QVector4D(c.x() * (s.x() + 1.0f - s.w()), c.y() * (s.y() + 1.0f - s.w()), c.z() * (s.z() + 1.0f - s.w()), c.w());
    });
}

}  // namespace

void addShapedBorderFilterRoutines()
{
    const QString text = QStringLiteral("VXShapedBorderFilter");
    // The count is a template argument so that the offsets fit a fixed array. More directions
    // follow the curve more closely at the cost of one more read each per pixel.
    ProcessorKernels::add(text, QStringLiteral("pixelRing4"), pixelRing<4>);
    ProcessorKernels::add(text, QStringLiteral("pixelRing16"), pixelRing<16>);
    ProcessorKernels::add(text, QStringLiteral("pixelRing32"), pixelRing<32>);
    ProcessorKernels::add(text, QStringLiteral("maskByCuttingImage"), maskByCuttingImage);
    ProcessorKernels::add(text, QStringLiteral("innerMultiply"), innerMultiply);
}
