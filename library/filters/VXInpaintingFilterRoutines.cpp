/*
 * Holds the per-pixel kernels for filling a hole: one makes the mask black and white, one smooths
 * inside the hole, and a template multiplies by the fill or divides by it. The first two share
 * inHole, so they agree on where the hole is.
 */
#include "library/filters/VXInpaintingFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <QVector3D>

#include <algorithm>

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorKernels;
using platform::imaging::ProcessorSampler;
using namespace platform::imaging::shading;

namespace {

// A point belongs to the hole where the mask's luminance reaches one half.
bool inHole(const ProcessorSampler &mask, const QVector2D &p)
{
    // The small allowance keeps a value that rounding left just under one half inside the hole.
    // The colour is not unpremultiplied, so transparent parts of the mask count as dark.
    return QVector3D::dotProduct(sample(mask, p).toVector3D(), luminanceWeights) + 1e-6f >= 0.5f;
}

void bwMask(const ProcessorKernelCall &call)
{
    const ProcessorSampler &mask = call.samplers[0];
    forEachPixel(call, [&](const QVector2D &p) {
        const float hole = inHole(mask, p) ? 1.0f : 0.0f;
        // Filling alpha as well keeps the pixel validly premultiplied.
        return QVector4D(hole, hole, hole, hole);
    });
}

// One relaxing step inside the hole; every pixel outside it is kept.
void laplaceSmooth(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &mask = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        if (!inHole(mask, p))
            return sample(image, p);
        const float x = p.x(), y = p.y();
        // The pixel's own value plays no part: neighbours of 0.2, 0.4, 0.6 and 0.8 give 0.5.
        // Content thus moves inwards by one pixel a pass, alpha included.
        return 0.25f * (image.sample(x + 1.0f, y) + image.sample(x - 1.0f, y) + image.sample(x, y + 1.0f) + image.sample(x, y - 1.0f));
    });
}

// Both directions use the fill's straight colour and keep the picture's alpha. With a fill of 0.5,
// multiplying turns 0.4 into 0.2 and dividing turns 0.2 back into 0.4.
template <bool dividing>
void byFill(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &fill = call.samplers[1];
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = sample(image, p);
        const QVector4D f = sample(fill, p);
        QVector3D straight = unpremultiply(f).toVector3D();
        if (!dividing)
            return QVector4D(c.toVector3D() * straight, c.w());
        // A fill component below a thousandth counts as a thousandth.
        for (int channel = 0; channel < 3; ++channel)
            straight[channel] = std::max(straight[channel], 0.001f);
        return QVector4D(c.toVector3D() / straight, c.w());
    });
}

}  // namespace

// Has to run before these kernels can be found by name; the names are those VXInpaintingFilter
// passes to applyOver.
void addInpaintingFilterRoutines()
{
    const QString text = QStringLiteral("VXInpaintingFilter");
    ProcessorKernels::add(text, QStringLiteral("bwMask"), bwMask);
    ProcessorKernels::add(text, QStringLiteral("laplaceSmooth"), laplaceSmooth);
    ProcessorKernels::add(text, QStringLiteral("multiply"), byFill<false>);
    ProcessorKernels::add(text, QStringLiteral("divide"), byFill<true>);
}
