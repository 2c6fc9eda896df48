#include "ProcessorRoutineCases.h"

#include "library/compositing/InnerShadow.h"
#include "library/compositing/VXMaskImageFilter.h"

#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/Sampler.h"

#include <QVector4D>

#include <algorithm>
#include <cmath>

using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;
using platform::imaging::SamplerOptions;
using routinecases::RoutineCase;

namespace {

// Coverage of an ellipse centred in a width × height picture, antialiased over about one pixel.
float ellipseCoverage(int column, int row, int width, int height, double shrink)
{
    const double dx = (column + 0.5 - width / 2.0) / (width / 2.0 * shrink);
    const double dy = (row + 0.5 - height / 2.0) / (height / 2.0 * shrink);
    return float(std::clamp((1 - std::hypot(dx, dy)) * std::min(width, height) * shrink / 2 + 0.5, 0.0, 1.0));
}

// A mask without alpha, as a grey picture file holds it: a ramp across, tinted in its top rows.
Image greyMask(int width, int height)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int level = (255 * column) / (width - 1);
            bitmap.setPixel(column, row, row < height / 4 ? qRgb(level, 255 - level, (level * 3) % 256) : qRgb(level, level, level));
        }
    }
    return Image::fromBitmap(bitmap);
}

// White with the shape's coverage as alpha, as the mask files with alpha and the border's shapes
// are; `opacity` below 1 makes the whole shape translucent.
Image whiteShape(int width, int height, double shrink, float opacity = 1)
{
    return filtertest::workingImage(width, height, [=](int column, int row) {
        return QVector4D(1, 1, 1, 1) * ellipseCoverage(column, row, width, height, shrink) * opacity;
    });
}

// An inpainting mask: black with a white hole of soft edges, and grey patches just either side of
// the hole's threshold (linear luminance 0.45 and 0.55).
Image holeMask(int width, int height)
{
    return filtertest::workingImage(width, height, [=](int column, int row) {
        if (row < 3)
            return column < width / 2 ? QVector4D(0.45f, 0.45f, 0.45f, 1) : QVector4D(0.55f, 0.55f, 0.55f, 1);
        const float hole = ellipseCoverage(column, row, width, height, 0.5);
        return QVector4D(hole, hole, hole, 1);
    });
}

// A small texture to fill with: dark, bare and translucent pixels among coloured ones.
Image fillTexture()
{
    return filtertest::workingImage(8, 6, [](int column, int row) {
        if (column == 0 && row == 0)
            return QVector4D();
        const float alpha = row >= 4 ? 0.5f : 1.0f;
        return QVector4D(0.1f * float(column), 0.15f * float(row), column == 7 ? 0.0f : 0.8f, 1.0f) * alpha;
    });
}

// Nearly black pictures and fills, where the least fill component a division takes matters.
Image nearlyBlack(int width, int height, float step)
{
    return filtertest::workingImage(width, height, [=](int column, int row) {
        const float level = step * float(column + width * row);
        return QVector4D(level, level * 0.5f, level * 2.0f, 1.0f) * (row % 2 ? 0.5f : 1.0f);
    });
}

QRect around(const QRectF &extent, int margin)
{
    return extent.toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

Image applied(const char *text, const char *routine, const QRectF &extent, const QList<Kernel::Argument> &arguments)
{
    Kernel::ApplyOptions options;
    options.domain = extent;
    return routinecases::kernelOf(text, routine)->apply(extent, arguments, options);
}

Sampler clamped(const Image &image)
{
    SamplerOptions options;
    options.wrap = SamplerOptions::Wrap::Clamp;
    return Sampler(image, options);
}

}  // namespace

// Colour or picture cut by a mask's brightness (masks without alpha) or its alpha, and by what
// either leaves; masks placed over the picture as the filter places them, fitted or stretched.
TEST(MaskImageFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image picture = routinecases::colourfulPicture();
    const Image grey = greyMask(30, 24);
    const Image shape = whiteShape(20, 26, 0.8, 0.7);
    const Image fitted = grey.transformed(VXMaskImageFilter::placement(picture.extent(), grey.extent(), false));
    const Image stretched = shape.transformed(VXMaskImageFilter::placement(picture.extent(), shape.extent(), true));
    const QColor paint(200, 80, 30, 180);
    routinecases::expectEveryCaseMatches("VXMaskImageFilter", {
        {"maskColor", "grey mask, translucent paint", {Sampler(grey), paint}, around(grey.extent(), 2)},
        {"maskColor", "translucent shape, white", {Sampler(shape), QColor(Qt::white)}, around(shape.extent(), 2)},
        {"maskColorInverted", "grey mask, translucent paint", {Sampler(grey), paint}, around(grey.extent(), 2)},
        {"maskImage", "fitted grey mask", {Sampler(fitted), Sampler(picture)}, around(fitted.extent(), 2)},
        {"maskImageInverted", "fitted grey mask", {Sampler(fitted), Sampler(picture)}, around(picture.extent(), 2)},
        {"maskImageAlpha", "stretched shape", {Sampler(stretched), Sampler(picture)}, around(stretched.extent(), 2)},
        {"maskImageAlphaInverted", "stretched shape", {Sampler(stretched), Sampler(picture)}, around(picture.extent(), 2)},
    });
}

// The shape dilated in passes of the radii the border uses, the ring cut from the dilated shape,
// and the picture darkened by the ring's inner shadow.
TEST(ShapedBorderFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const char *text = "VXShapedBorderFilter";
    const Image disc = whiteShape(40, 40, 0.3);
    const Image translucent = whiteShape(30, 22, 0.7, 0.6);
    const QRectF dilatedRect = disc.extent().adjusted(-5, -5, 5, 5);
    const Image dilated = applied(text, "pixelRing16", dilatedRect, {Sampler(disc), 4.5});
    const Image picture = routinecases::colourfulPicture();
    const QRectF pictureRing = picture.extent().adjusted(-3, -3, 3, 3);
    const Image ring = applied(text, "maskByCuttingImage", pictureRing,
                               {Sampler(applied(text, "pixelRing4", pictureRing, {Sampler(picture), 3.0})), Sampler(picture)});
    const Image shadow = innerShadowOf(ring, picture.extent(), 0.1);
    ASSERT_FALSE(shadow.isNull());
    routinecases::expectEveryCaseMatches(text, {
        {"pixelRing4", "disc, the last pass", {Sampler(disc), 0.5625}, around(disc.extent(), 1)},
        {"pixelRing4", "translucent shape", {Sampler(translucent), 1.125}, around(translucent.extent(), 2)},
        {"pixelRing16", "disc", {Sampler(disc), 2.25}, around(disc.extent(), 3)},
        {"pixelRing16", "translucent shape", {Sampler(translucent), 4.5}, around(translucent.extent(), 5)},
        {"pixelRing32", "disc, a wide ring", {Sampler(disc), 18.0}, around(disc.extent(), 18)},
        {"maskByCuttingImage", "disc's ring", {Sampler(dilated), Sampler(disc)}, dilatedRect.toAlignedRect()},
        {"innerMultiply", "photo under its ring's shadow", {Sampler(picture), Sampler(shadow)}, picture.extent().toAlignedRect()},
    });
}

// The hole found by the mask's luminance, one relaxing step inside it with clamped reads, and a
// picture times a tiled fill and divided by it again (fill components below a thousandth).
TEST(InpaintingFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const char *text = "VXInpaintingFilter";
    const Image picture = routinecases::colourfulPicture();
    const Image mask = holeMask(36, 28);
    const Image fill = fillTexture().tiled();
    const QRect extent = picture.extent().toAlignedRect();
    const Image multiplied = applied(text, "multiply", extent, {Sampler(picture), Sampler(fill)});
    routinecases::expectEveryCaseMatches(text, {
        {"bwMask", "soft hole and grey patches", {Sampler(mask)}, extent},
        {"laplaceSmooth", "photo", {clamped(picture), clamped(mask)}, extent},
        {"laplaceSmooth", "once smoothed", {clamped(applied(text, "laplaceSmooth", extent, {clamped(picture), clamped(mask)})), clamped(mask)},
         extent},
        {"multiply", "tiled fill", {Sampler(picture), Sampler(fill)}, extent},
        {"divide", "tiled fill undone", {Sampler(multiplied), Sampler(fill)}, extent},
        {"divide", "dark picture by a nearly black fill", {Sampler(nearlyBlack(12, 8, 0.00002f)), Sampler(nearlyBlack(12, 8, 0.00004f))},
         QRect(0, 0, 12, 8)},
    });
}

// The picture over its background, which is softened inside a rectangle of fractional edges.
TEST(BlurCompositionFilterRoutines, MatchTheDevice)
{
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image background = Image::fromBitmap(imagingtest::grainyStripes(40, 30));
    const Image picture = routinecases::colourfulPicture().transformed(QTransform::fromTranslate(2, 1));
    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    ASSERT_TRUE(blur);
    blur->setDefaults();
    blur->setValue(VXFilter::radiusKey, 4.0);
    blur->setValue(VXFilter::imageKey, QVariant::fromValue(background));
    const Image softened = blur->outputImage();
    const QRect extent = background.extent().toAlignedRect();
    routinecases::expectEveryCaseMatches("VXBlurCompositionFilter", {
        {"composeBlur", "softened inside", {Sampler(picture), Sampler(background), Sampler(softened), QVector4D(5.5f, 4.25f, 20.3f, 15.7f)},
         extent},
        {"composeBlur", "softened everywhere", {Sampler(picture), Sampler(background), Sampler(softened), QVector4D(0, 0, 40, 30)},
         extent},
    });
}
