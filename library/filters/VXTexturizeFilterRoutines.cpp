/*
 * Tints a texture and lays tilings over an image. Tinting shifts hue, saturation and value on
 * encoded colours and returns to linear premultiplied ones. The three drawing kernels differ only
 * in the function that maps a pixel to a place in the tiling; drawTiled does the shared work of
 * sampling there and cutting the result by the image's alpha.
 */
#include "library/filters/VXTexturizeFilterRoutines.h"

#include "platform/imaging/ProcessorShading.h"

#include <algorithm>

// Named apart, since the files of a module may be compiled as one.
namespace texturizeRoutines {

using namespace platform::imaging;
using namespace platform::imaging::shading;

void tintTexture(const ProcessorKernelCall &call)
{
    const ProcessorSampler &texture = call.samplers[0];
    const QVector3D shift = call.values[0].toVector3D();
    const float alpha = call.values[1].x();
    // A run's straight colours through the curve and back a run at a time, the shift between.
    RunReads read;
    // Three floats a pixel, without alpha, with room for the longest run.
    std::array<float, pixelRunLength * 3> colours;
    forEachRun(call, [&](const PixelRun &run) {
        readRun(texture, run, read);
        const auto colour = [&](int i) { return colours.data() + qsizetype(i) * 3; };
        for (int i = 0; i < run.count; ++i) {
            // The curve is not linear, so it has to see colours without their alpha factored in.
            // Alpha stays behind in read for the last loop.
            const QVector4D c = unpremultiply(loaded(read.data() + qsizetype(i) * 4));
            store(c, read.data() + qsizetype(i) * 4);
            std::copy_n(read.data() + qsizetype(i) * 4, 3, colour(i));
        }
        // Encodes the values; the call with true after the shift makes them linear again. Skipping
        // either would shift the wrong values or write encoded ones.
        SrgbCurve::convertValues(colours.data(), qsizetype(run.count) * 3, false);
        for (int i = 0; i < run.count; ++i) {
            const QVector3D hsv = hsvOf(QVector3D(colour(i)[0], colour(i)[1], colour(i)[2]));
            // Hue is added and wraps, while saturation and value are multiplied and capped at 1: a
            // saturation of 0.6 with the factor 2 becomes 1, not 1.2.
            const QVector3D shifted = rgbOf(QVector3D(fract(hsv.x() + shift.x()), std::min(hsv.y() * shift.y(), 1.0f),
                                                      std::min(hsv.z() * shift.z(), 1.0f)));
            colour(i)[0] = shifted.x();
            colour(i)[1] = shifted.y();
            colour(i)[2] = shifted.z();
        }
        SrgbCurve::convertValues(colours.data(), qsizetype(run.count) * 3, true);
        for (int i = 0; i < run.count; ++i) {
            // Premultiplied by the texture's alpha times the given one, so colour and alpha fade
            // together.
            store(premultiply(QVector4D(colour(i)[0], colour(i)[1], colour(i)[2], read[size_t(i) * 4 + 3] * alpha)),
                  run.out + qsizetype(i) * 4);
        }
    });
}

// The tiling read where where(p) answers for each pixel p, a run of points at a time, kept where
// the image is: times its alpha.
template <class Where>
void drawTiled(const ProcessorKernelCall &call, Where where)
{
    // All the tiling kernels take the image first and the tiling second.
    const ProcessorSampler &image = call.samplers[0];
    const ProcessorSampler &tiling = call.samplers[1];
    RunReads read;
    std::array<float, pixelRunLength> xs, ys;
    forEachRun(call, [&](const PixelRun &run) {
        readRun(image, run, read);
        for (int i = 0; i < run.count; ++i) {
            // The run's x is a pixel centre, so adding i lands on the centres that follow.
            const QVector2D at = where(QVector2D(run.x + float(i), run.y));
            xs[size_t(i)] = at.x();
            ys[size_t(i)] = at.y();
        }
        tiling.samplePoints(xs.data(), ys.data(), run.count, run.out);
        for (int i = 0; i < run.count; ++i) {
            // Of the image only the alpha is used. Scaling all four components by it keeps the
            // premultiplied tiling consistent.
            const float alpha = read[size_t(i) * 4 + 3];
            std::transform(run.out + qsizetype(i) * 4, run.out + qsizetype(i) * 4 + 4, run.out + qsizetype(i) * 4,
                           [alpha](float value) { return value * alpha; });
        }
    });
}

void drawPattern(const ProcessorKernelCall &call)
{
    const QVector2D tile = call.values[0].toVector2D();
    // Wraps positions into one tile: with a tile 64 wide, x = 150 reads at 22. The tile's sides
    // must not be 0.
    drawTiled(call, [&](const QVector2D &p) { return QVector2D(mod(p.x(), tile.x()), mod(p.y(), tile.y())); });
}

void drawPatternShifted(const ProcessorKernelCall &call)
{
    const QVector2D tile = call.values[0].toVector2D();
    drawTiled(call, [&](const QVector2D &p) {
        const float row = std::floor(p.y() / tile.y());
        // Every other row moves by half a tile, as in brickwork. With a tile of 64 by 64, y = 70
        // is in row 1, so x = 10 reads at 42.
        const float shift = mod(row, 2.0f) * 0.5f * tile.x();
        return QVector2D(mod(p.x() + shift, tile.x()), mod(p.y(), tile.y()));
    });
}

void drawTexture(const ProcessorKernelCall &call)
{
    const QVector4D extent = call.values[0];
    const QVector2D tile = call.values[1].toVector2D();
    // A whole number of bands, at least 1, so that the division below has no 0 to meet: 2.7 gives
    // 2, and 0 gives 1.
    const float count = std::max(std::floor(call.values[2].x()), 1.0f);
    const float bandHeight = tile.y() / count;
    drawTiled(call, [&](const QVector2D &p) {
        // Here y grows upward, so the top is the extent's origin plus its height.
        const float top = extent.y() + extent.w() - p.y();
        const float bottom = p.y() - extent.y();
        const float left = p.x() - extent.x();
        const float right = extent.x() + extent.z() - p.x();
        float side = 0.0f;
        float distance = top;
        // The strict comparisons let the earlier side win a tie, in the order top, bottom, left,
        // right, so corners are split along their diagonals without gaps.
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
        // With fewer bands than sides they are shared: 2 bands give top and left the first, bottom
        // and right the second.
        const float band = mod(side, count);
        // Along the side: x for top and bottom, y for left and right.
        const float along = mod(side < 2.0f ? p.x() : p.y(), tile.x());
        const float across = mod(distance, bandHeight);
        // Bands are counted down from the tile's top, and the distance from the edge reads upward
        // within one. For a tile 80 high with 4 bands, band 1 spans 40 to 60, and a distance of 5
        // or 25 reads at 45, so the band repeats inward.
        return QVector2D(along, tile.y() - (band + 1.0f) * bandHeight + across);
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
