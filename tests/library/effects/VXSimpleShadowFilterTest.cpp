/*
 * Checks the drop shadow that VXSimpleShadowFilter lays under an image: its extent, its pixels,
 * its stored settings and the match between processor and device rendering. Most cases build a
 * configured filter through shadowOf and read its output image. Geometry is compared with
 * rectangles worked out by hand, colour with a per-pixel formula. Settings take the route through
 * the effects catalogue and a property list. The last case renders each recipe once per path and
 * compares the two bitmaps.
 */
#include "library/compositing/VXSimpleShadowFilter.h"
#include "library/effects/VXEffectsCatalog.h"

#include "FilterRendering.h"

#include "platform/foundation/PropertyList.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/PixelChecks.h"
#include "platform/imaging/Renderer.h"

#include <gtest/gtest.h>

#include <QFloat16>

#include <cmath>
#include <functional>

using platform::imaging::Image;
namespace colour = platform::imaging::colour;

using filtertest::half;
using filtertest::sameRect;
using filtertest::solid;

namespace {

// Extents are compared to this much: they pass through single-precision geometry.
constexpr double extentTolerance = 1e-3;

// The defaults are stored first so that the given inputs override them; in the other order
// setDefaults could undo what a case asked for.
std::shared_ptr<VXSimpleShadowFilter> shadowOf(const Image &input, const QVariantMap &inputs = {})
{
    auto filter = std::make_shared<VXSimpleShadowFilter>();
    filter->setDefaults();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    for (auto entry = inputs.cbegin(); entry != inputs.cend(); ++entry)
        filter->setValue(entry.key(), entry.value());
    return filter;
}

// An object: opaque in the middle, soft towards its right edge, transparent around it.
constexpr int objectSize = 16;
// Columns 9 to 12 fade through 0.8, 0.6, 0.4 and 0.2. The colours are multiplied by alpha, as the
// compositing formula below expects.
QVector4D objectPixel(int column, int row)
{
    if (column < 3 || column > 12 || row < 3 || row > 12)
        return {};
    const double alpha = column < 9 ? 1.0 : 1.0 - 0.2 * (column - 8);
    return QVector4D(half(0.8 * alpha), half(0.5 * alpha), half(0.1 * alpha), half(alpha));
}

}  // namespace

// The default radius of 5 spreads the shadow by 15, three times the radius, on each side. The
// output covers both the image and its moved shadow.
TEST(VXSimpleShadowFilter, ExtentsFollowRadiusDistanceAndDirection)
{
    struct Case {
        const char *what;
        QVariantMap inputs;
        QRectF expected;
    };
    // The default distance of 2 at 135 degrees, split evenly over both axes: about 1.414 each.
    const double d = 2 / std::sqrt(2.0);
    // The direction runs clockwise from straight up, and y grows upwards. Going up by 10 moves the
    // bottom edge from -15 to -5, going down moves it to -25. In the last row the distance is held
    // at 1000, so the shadow ends at 1100 and the output spans from the image's left edge to
    // there.
    const Case cases[] = {
        {"defaults", {}, {-15 + d, -15 - d, 130, 130}},
        {"straight up", {{"inputDirection", 0.0}, {"inputDistance", 10.0}}, {-15, -5, 130, 130}},
        {"to the right", {{"inputDirection", 90.0}, {"inputDistance", 10.0}}, {-5, -15, 130, 130}},
        {"straight down", {{"inputDirection", 180.0}, {"inputDistance", 10.0}}, {-15, -25, 130, 130}},
        {"no distance", {{"inputDistance", 0.0}}, {-15, -15, 130, 130}},
        {"hard edge", {{"inputRadius", 0.0}, {"inputDistance", 0.0}}, {0, 0, 100, 100}},
        {"a document's endless distance is held", {{"inputRadius", 0.0}, {"inputDistance", 1e9}, {"inputDirection", 90.0}}, {0, 0, 1100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF extent = shadowOf(solid(QRectF(0, 0, 100, 100), Qt::red), c.inputs)->outputImage().extent();
        EXPECT_TRUE(sameRect(extent, c.expected, extentTolerance)) << extent.x() << " " << extent.y() << " " << extent.width() << " " << extent.height();
    }
    const QPointF offset = VXSimpleShadowFilter::offsetFor(2, 135);
    EXPECT_NEAR(offset.x(), 1.41421, 1e-4);
    EXPECT_NEAR(offset.y(), -1.41421, 1e-4);
}

TEST(VXSimpleShadowFilter, AskingWithoutAnImageStoresTheDefaults)
{
    VXSimpleShadowFilter filter;
    // This call has to come first: the filter is built without setDefaults, and asking for the
    // output is what stores the values read below.
    EXPECT_TRUE(filter.outputImage().isNull());
    EXPECT_EQ(filter.value(QStringLiteral("inputRadius")).toDouble(), 5.0);
    EXPECT_EQ(filter.value(QStringLiteral("inputDistance")).toDouble(), 2.0);
    EXPECT_EQ(filter.value(QStringLiteral("inputDirection")).toDouble(), 135.0);
    EXPECT_EQ(filter.value(QStringLiteral("inputColor")).value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.75f));
}

// With a hard edge and a whole-pixel offset every pixel is the object over its silhouette moved
// by the offset, the silhouette being the object's coverage in the linearised shadow colour.
TEST(VXSimpleShadowFilter, SilhouetteInTheLinearisedColourLiesUnderTheImage)
{
    const Image object = filtertest::workingImage(objectSize, objectSize, objectPixel);
    const QColor shadowColour = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.75f);
    // Radius 0 and 2 pixels straight down leave no blur and no resampling, so each expected pixel
    // can be computed from two object pixels.
    const auto filter = shadowOf(object, {{"inputRadius", 0.0}, {"inputDistance", 2.0}, {"inputDirection", 180.0}, {"inputColor", shadowColour}});
    const Image output = filter->outputImage();
    ASSERT_TRUE(sameRect(output.extent(), QRectF(0, -2, objectSize, objectSize + 2), extentTolerance));
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    // Each component is linearised first and multiplied by the alpha of 0.75 afterwards; the
    // transfer curve is not linear, so the other order gives different values.
    const QVector4D tint(float(colour::linearFromSrgb(0.2) * 0.75), float(colour::linearFromSrgb(0.4) * 0.75),
                         float(colour::linearFromSrgb(0.6) * 0.75), 0.75f);
    for (int row = 0; row < objectSize + 2; ++row) {
        for (int column = 0; column < objectSize; ++column) {
            // Bitmap rows run downwards, so the object fills rows 0 to 15 and its shadow rows 2 to
            // 17. Outside its own rows either one counts as transparent.
            const QVector4D top = row < objectSize ? objectPixel(column, row) : QVector4D();
            const QVector4D shadow = row >= 2 ? tint * objectPixel(column, row - 2).w() : QVector4D();
            // Source-over with premultiplied colours. At column 10, row 8 the object has alpha 0.6
            // and the shadow 0.75 * 0.6 = 0.45, which gives 0.6 + 0.4 * 0.45 = 0.78.
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), top + (1 - top.w()) * shadow))
                << column << ", " << row;
        }
    }
}

// The object holders' stored shadow effect restores, renders with the filter's defaults and
// stores the same settings again.
TEST(VXSimpleShadowFilter, StoredHolderShadowRestoresRendersAndRoundTrips)
{
    // Only the name is stored, so radius, distance, direction and colour must all come from the
    // defaults. The expected extent below is the same as for the default case above.
    const QVariantMap stored = {{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}};
    const auto effect = VXEffectsCatalog::effectForSettings(stored);
    ASSERT_TRUE(effect);
    ASSERT_EQ(effect->filter()->name(), VXSimpleShadowFilter::className);
    effect->setInputImage(solid(QRectF(0, 0, 100, 100), Qt::red));
    const Image output = effect->outputImage();
    EXPECT_TRUE(sameRect(output.extent(), QRectF(-15 + std::sqrt(2.0), -15 - std::sqrt(2.0), 130, 130), extentTolerance));
    EXPECT_FALSE(filtertest::renderWorking(output, output.extent()).isNull());

    const QVariantMap settings = effect->settings();
    // Written and read back instead of compared directly, so a setting that the property list
    // cannot carry shows up as a difference.
    const auto written = platform::foundation::PropertyList::write(settings);
    ASSERT_TRUE(written);
    const auto throughFile = platform::foundation::PropertyList::read(*written);
    ASSERT_TRUE(throughFile);
    const auto restored = VXEffectsCatalog::effectForSettings(throughFile->toMap());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->settings(), settings);
}

TEST(VXSimpleShadowFilter, DocumentLengthsAreHeldToTheMaximum)
{
    // A distance may be negative, so it is held on both sides: -1e12 becomes the negative maximum,
    // not 0.
    const QVariantMap stored = {{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")},
                                {QStringLiteral("inputRadius"), 1e9},
                                {QStringLiteral("inputDistance"), -1e12}};
    const auto effect = VXEffectsCatalog::effectForSettings(stored);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->filter()->value(QStringLiteral("inputRadius")).toDouble(), VXFilter::maximumLength);
    EXPECT_EQ(effect->filter()->value(QStringLiteral("inputDistance")).toDouble(), -VXFilter::maximumLength);

    // The catalogue's blur is the engine's own filter: its radius is relative, and held after scaling.
    const auto blur = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("Blur")}, {QStringLiteral("inputRadius"), 1e6}});
    ASSERT_TRUE(blur);
    blur->setInputImage(solid(QRectF(0, 0, 200, 100), Qt::red));
    EXPECT_LE(blur->filter()->value(QStringLiteral("inputRadius")).toDouble(), VXFilter::maximumLength);
}

namespace {

// The shadowed rectangle rendered with the processor path or the device's, and the passes drawn.
QImage shadowRenderedWith(bool processor, const std::function<Image()> &recipe, const QRectF &rect, int *passes)
{
    // Chosen before the recipe runs and alive until the function returns, so that building the
    // image and rendering it happen under the same path.
    const imagingtest::PathChosen path(processor);
    const Image image = recipe();
    // Aligning rounds outwards, so an extent that starts at a fraction keeps its partly covered
    // border pixels.
    const QRect pixels = (rect.isEmpty() ? image.extent() : rect).toAlignedRect();
    platform::imaging::Renderer renderer;
    QImage bitmap(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    // A failed render is reported as a null bitmap, which the caller asserts against before
    // comparing.
    if (!renderer.renderInto(image.node(), pixels, bitmap))
        bitmap = QImage();
    *passes = renderer.passCount();
    return bitmap;
}

}  // namespace

// The drop shadow draws the same on the processor as on the device, narrow and wide, under opaque,
// translucent and float pictures, moved by whole pixels and by fractions, in a colour and
// translucent; where the picture is a plain one and the shadow moves by whole pixels, it is drawn
// with no device pass at all.
TEST(VXSimpleShadowFilter, DrawsOnTheProcessorAsOnTheDevice)
{
    // The renders on the device path draw on this thread's context.
    ASSERT_TRUE(imagingtest::deviceReady());
    const Image opaque = Image::fromBitmap(imagingtest::grainyStripes(900, 600));
    QImage fading = imagingtest::fadedToTheRight(imagingtest::grainyStripes(500, 400), 255, 30);
    // The top ten rows become fully transparent. This is done before both images are made, so the
    // 8-bit and the float picture have the same content.
    for (int row = 0; row < 10; ++row)
        std::fill_n(reinterpret_cast<QRgb *>(fading.scanLine(row)), fading.width(), 0u);
    const Image translucent = Image::fromBitmap(fading);
    const Image floats = Image::fromBitmap(fading.convertToFormat(QImage::Format_RGBA32FPx4_Premultiplied));
    const QColor black = QColor::fromRgbF(0, 0, 0, 0.75f), tinted = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f);
    const auto shadowed = [](const Image &input, double radius, double distance, double direction, const QColor &colour) {
        return shadowOf(input, {{"inputRadius", radius}, {"inputDistance", distance}, {"inputDirection", direction}, {"inputColor", colour}})
            ->outputImage();
    };
    // The recipes are functions, not finished images, so each path builds its own. Where
    // processorOnly is false the pass count is simply not checked; the 135 degree row, for one,
    // moves the shadow by a fraction, 1.414 pixels each way.
    const struct {
        const char *name;
        std::function<Image()> recipe;
        QRectF rect;   // empty: the output's extent
        bool processorOnly;
    } cases[] = {
        {"opaque, sigma 20, 10 to the right", [&] { return shadowed(opaque, 20, 10, 90, black); }, {}, true},
        {"opaque, sigma 5, 2 down and right", [&] { return shadowed(opaque, 5, 2, 135, black); }, {}, false},
        {"opaque, sigma 40, 30 down", [&] { return shadowed(opaque, 40, 30, 180, black); }, {}, true},
        {"translucent, sigma 3, 4 down", [&] { return shadowed(translucent, 3, 4, 180, black); }, {}, false},
        {"translucent, sigma 8, 6 to the left", [&] { return shadowed(translucent, 8, 6, 270, black); }, {}, true},
        {"translucent in a translucent colour, sigma 12", [&] { return shadowed(translucent, 12, 5, 0, tinted); }, {}, true},
        {"floats, sigma 6", [&] { return shadowed(floats, 6, 3, 90, tinted); }, {}, true},
        {"a hard edge", [&] { return shadowed(translucent, 0, 7, 180, black); }, {}, true},
        {"a part far from the origin",
         [&] { return shadowed(opaque.transformed(QTransform::fromTranslate(5000, 7000)), 9, 4, 90, black); },
         QRectF(5800, 7500, 200, 160), true},
    };
    // A difference of one level per channel is allowed. The device count must be above 0, or the
    // comparison would set the processor's result against itself.
    for (const auto &test : cases) {
        int devicePasses = 0, processorPasses = 0;
        const QImage expected = shadowRenderedWith(false, test.recipe, test.rect, &devicePasses);
        const QImage actual = shadowRenderedWith(true, test.recipe, test.rect, &processorPasses);
        ASSERT_FALSE(expected.isNull() || actual.isNull()) << test.name;
        EXPECT_LE(imagingtest::largestDifference(actual, expected), 1) << test.name;
        EXPECT_GT(devicePasses, 0) << test.name;
        if (test.processorOnly) {
            EXPECT_EQ(processorPasses, 0) << test.name;
        }
    }
}
