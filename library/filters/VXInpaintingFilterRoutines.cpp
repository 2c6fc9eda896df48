#include "library/filters/VXInpaintingFilterRoutines.h"

#include "library/filters/ProcessorPixelLoop.h"

#include <QVector3D>

#include <algorithm>

using platform::imaging::ProcessorKernelCall;
using platform::imaging::ProcessorKernels;
using platform::imaging::ProcessorSampler;

namespace {

// A point belongs to the hole where the mask's luminance reaches one half.
bool inHole(const ProcessorSampler &mask, float x, float y)
{
    const QVector4D m = mask.sample(x, y);
    return m.x() * 0.2126f + m.y() * 0.7152f + m.z() * 0.0722f + 1e-6f >= 0.5f;
}

void bwMask(const ProcessorKernelCall &call)
{
    const ProcessorSampler &mask = call.samplers[0];
    forEachPixelCentre(call, [&](float x, float y) {
        const float hole = inHole(mask, x, y) ? 1.0f : 0.0f;
        return QVector4D(hole, hole, hole, hole);
    });
}

// One relaxing step inside the hole; every pixel outside it is kept.
void laplaceSmooth(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &mask = call.samplers[1];
    forEachPixelCentre(call, [&](float x, float y) {
        if (!inHole(mask, x, y))
            return image.sample(x, y);
        return 0.25f * (image.sample(x + 1.0f, y) + image.sample(x - 1.0f, y) + image.sample(x, y + 1.0f) + image.sample(x, y - 1.0f));
    });
}

template <bool dividing>
void byFill(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &fill = call.samplers[1];
    forEachPixelCentre(call, [&](float x, float y) {
        const QVector4D c = image.sample(x, y);
        const QVector4D f = fill.sample(x, y);
        QVector3D straight = f.w() > 0.0f ? f.toVector3D() / f.w() : QVector3D();
        if (!dividing)
            return QVector4D(c.toVector3D() * straight, c.w());
        // A fill component below a thousandth counts as a thousandth.
        for (int channel = 0; channel < 3; ++channel)
            straight[channel] = std::max(straight[channel], 0.001f);
        return QVector4D(c.toVector3D() / straight, c.w());
    });
}

}  // namespace

void addInpaintingFilterRoutines()
{
    const QString text = QStringLiteral("VXInpaintingFilter");
    ProcessorKernels::add(text, QStringLiteral("bwMask"), bwMask);
    ProcessorKernels::add(text, QStringLiteral("laplaceSmooth"), laplaceSmooth);
    ProcessorKernels::add(text, QStringLiteral("multiply"), byFill<false>);
    ProcessorKernels::add(text, QStringLiteral("divide"), byFill<true>);
}
