#include "library/filters/VXTexturizeFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

// Named apart, since the files of a module may be compiled as one.
namespace texturizeRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

void tintTexture(const ProcessorKernelCall &call)
{
    const ProcessorSampler &texture = call.samplers[0];
    const QVector3D shift = call.values[0].toVector3D();
    const float alpha = call.values[1].x();
    forEachPixel(call, [&](const QVector2D &p) {
        const QVector4D c = unpremultiply(sample(texture, p));
        QVector3D hsv = hsvOf(encodedFromLinear(c.toVector3D()));
        hsv = QVector3D(fract(hsv.x() + shift.x()), std::min(hsv.y() * shift.y(), 1.0f), std::min(hsv.z() * shift.z(), 1.0f));
        return premultiply(QVector4D(linearFromEncoded(rgbOf(hsv)), c.w() * alpha));
    });
}

void drawPattern(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &tiling = call.samplers[1];
    const QVector2D tile = call.values[0].toVector2D();
    forEachPixel(call, [&](const QVector2D &p) {
        return tiling.sample(mod(p.x(), tile.x()), mod(p.y(), tile.y())) * sample(image, p).w();
    });
}

void drawPatternShifted(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &tiling = call.samplers[1];
    const QVector2D tile = call.values[0].toVector2D();
    forEachPixel(call, [&](const QVector2D &p) {
        const float row = std::floor(p.y() / tile.y());
        const float shift = mod(row, 2.0f) * 0.5f * tile.x();
        return tiling.sample(mod(p.x() + shift, tile.x()), mod(p.y(), tile.y())) * sample(image, p).w();
    });
}

void drawTexture(const ProcessorKernelCall &call)
{
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &tiling = call.samplers[1];
    const QVector4D extent = call.values[0];
    const QVector2D tile = call.values[1].toVector2D();
    const float count = std::max(std::floor(call.values[2].x()), 1.0f);
    const float bandHeight = tile.y() / count;
    forEachPixel(call, [&](const QVector2D &p) {
        const float top = extent.y() + extent.w() - p.y();
        const float bottom = p.y() - extent.y();
        const float left = p.x() - extent.x();
        const float right = extent.x() + extent.z() - p.x();
        float side = 0.0f;
        float distance = top;
        if (bottom < distance) {
            side = 1.0f;
            distance = bottom;
        }
        if (left < distance) {
            side = 2.0f;
            distance = left;
        }
        if (right < distance) {
            side = 3.0f;
            distance = right;
        }
        const float band = mod(side, count);
        const float along = mod(side < 2.0f ? p.x() : p.y(), tile.x());
        const float across = mod(distance, bandHeight);
        return tiling.sample(along, tile.y() - (band + 1.0f) * bandHeight + across) * sample(image, p).w();
    });
}

}  // namespace texturizeRoutines

void addTexturizeFilterRoutines()
{
    const QString text = QStringLiteral("VXTexturizeFilter");
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("tintTexture"), texturizeRoutines::tintTexture);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("drawPattern"), texturizeRoutines::drawPattern);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("drawPatternShifted"), texturizeRoutines::drawPatternShifted);
    platform::imaging::ProcessorKernels::add(text, QStringLiteral("drawTexture"), texturizeRoutines::drawTexture);
}
