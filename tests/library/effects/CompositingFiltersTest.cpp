/*
 * Runs the compositing filters on small made-up images and compares the rendered pixels with the
 * same blend worked out here on premultiplied vectors. Inputs go in by name as variants,
 * outputImage() gives the result for the inputs set at that moment, and the rendering helpers turn
 * it into pixels to read back. Where an input is missing, the tests compare image nodes instead,
 * which shows that the other image is handed on as it is, or they expect a null image.
 */
#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/compositing/VXBlendWithMaskFilter.h"
#include "library/compositing/VXCombineFilter.h"
#include "library/compositing/VXCombineMaskFilter.h"
#include "library/compositing/VXImageOverlayFilter.h"
#include "library/resources/BundleImageLookup.h"

#include "FilterRendering.h"

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QFloat16>
#include <QVector2D>

using platform::foundation::LogCapture;
using platform::imaging::Image;

using filtertest::half;
using filtertest::solid;

namespace {

// Takes a plain colour and multiplies it by its alpha, so (0, 1, 0) at 0.5 becomes (0, 0.5, 0,
// 0.5). Expected values must be built this way, because the blend sums below hold only for
// premultiplied colours.
QVector4D premultiplied(double r, double g, double b, double a)
{
    return QVector4D(half(r * a), half(g * a), half(b * a), half(a));
}

// The map is sorted by key, so inputs are set in alphabetical order, whatever order the test
// writes them in.
void set(VXFilter &filter, const QVariantMap &inputs)
{
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
        filter.setValue(input.key(), input.value());
}

QVariant image(const Image &made)
{
    return QVariant::fromValue(made);
}

// A translucent 4 x 4 pattern: opaque red on the diagonal, half-covered green elsewhere.
QVector4D patternPixel(int column, int row)
{
    return column == row ? premultiplied(1, 0, 0, 1) : premultiplied(0, 1, 0, 0.5);
}

// A backdrop whose coverage falls from the left (opaque) to the right (transparent).
constexpr int backdropWidth = 12, backdropHeight = 8;
// Coverage is 1 in column 0, 0.5 in column 6 and still 1/12 in column 11, so every pixel has some
// backdrop for the pattern to show on.
QVector4D backdropPixel(int column, int)
{
    return premultiplied(0.2, 0.3, 0.9, 1.0 - double(column) / backdropWidth);
}

}  // namespace

TEST(VXImageOverlayFilter, PatternRepeatsOverTheBackgroundInsideItsShape)
{
    const Image pattern = filtertest::workingImage(4, 4, patternPixel);
    const Image backdrop = filtertest::workingImage(backdropWidth, backdropHeight, backdropPixel);
    VXImageOverlayFilter filter;
    set(filter, {{"inputImage", image(pattern)}, {"inputBackgroundImage", image(backdrop)}, {"inputRotation", 0.0}});
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), backdrop.extent());
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    // The height of 8 leaves no remainder, so row 5 reads pattern row (5 + 4 - 0) % 4 = 1. With a
    // height of 10, row 0 would read pattern row 2 and the last row would still meet the pattern's
    // bottom row.
    for (int row = 0; row < backdropHeight; ++row) {
        for (int column = 0; column < backdropWidth; ++column) {
            // The pattern's rows count from its own top: 4 rows above the backdrop's bottom edge.
            const QVector4D t = patternPixel(column % 4, (row + 4 - backdropHeight % 4) % 4);
            const QVector4D b = backdropPixel(column, row);
            // The pattern is weighted by the backdrop's alpha, and the result keeps that alpha. At
            // column 6, row 0 both alphas are 0.5: the pattern adds 0.25 and the backdrop 0.25,
            // which gives 0.5 again.
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), t * b.w() + b * (1 - t.w())))
                << column << ", " << row;
        }
    }
}

TEST(VXImageOverlayFilter, ExtentIsTheBackgroundsWhateverTheTurnAndMissingInputs)
{
    // A width of 7 does not divide 300, so the repeats end in a cut tile, which must not change
    // the extent; nor may the corners of a turned pattern.
    const Image pattern = solid(QRectF(0, 0, 7, 5), Qt::red);
    for (const double rotation : {-30.0, 0.0, 45.0, 90.0}) {
        VXImageOverlayFilter filter;
        set(filter, {{"inputImage", image(pattern)}, {"inputBackgroundImage", image(solid(QRectF(0, 0, 300, 200), Qt::blue))},
                     {"inputRotation", rotation}});
        EXPECT_EQ(filter.outputImage().extent(), QRectF(0, 0, 300, 200)) << rotation;
    }
    VXImageOverlayFilter alone;
    alone.setValue(QStringLiteral("inputImage"), image(pattern));
    // Without a background there is nothing to repeat over, so the pattern comes back as the very
    // same node.
    EXPECT_EQ(alone.outputImage().node(), pattern.node());
    EXPECT_TRUE(VXImageOverlayFilter().outputImage().isNull());
}

// The holders' overlay: the stripe picture, turned by -30 degrees, lies over part of the
// background and leaves the rest as it was.
TEST(VXImageOverlayFilter, ProtectionStripeHatchesAHolder)
{
    const QImage stripe = QVXExtension::applicationImageNamed(QStringLiteral("ProtectionStripe"));
    ASSERT_FALSE(stripe.isNull());
    const Image background = solid(QRectF(0, 0, 60, 40), QColor::fromRgbF(0.1f, 0.2f, 0.5f, 1));
    VXImageOverlayFilter filter;
    set(filter, {{"inputImage", image(Image::fromBitmap(stripe))}, {"inputBackgroundImage", image(background)}, {"inputRotation", -30.0}});
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), background.extent());
    filtertest::saveScreenshot(QStringLiteral("protection-stripe"), output, output.extent());
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    // The background colour converted to working values, since the rendered pixels are compared in
    // that space.
    const QVector4D plain = platform::imaging::colour::working(QColor::fromRgbF(0.1f, 0.2f, 0.5f, 1));
    // Each of the 2400 pixels lands in exactly one count, and a pixel only partly covered by a
    // stripe counts as hatched. The two lower bounds leave 1200 pixels free, so they prove that
    // both kinds are present in quantity without fixing the exact pattern.
    int hatched = 0, untouched = 0;
    for (int row = 0; row < 40; ++row) {
        for (int column = 0; column < 60; ++column) {
            const QVector4D pixel = filtertest::pixelOf(rendered, column, row);
            // The background is opaque and the overlay keeps its coverage, so hatched pixels must
            // be opaque too.
            EXPECT_NEAR(pixel.w(), 1.0f, 2e-3f);
            (filtertest::nearVector(pixel, plain) ? untouched : hatched)++;
        }
    }
    EXPECT_GT(hatched, 400);
    EXPECT_GT(untouched, 800);
}

// Blended in their mode at full strength over a base, the joined shade gives what the two shades
// give one after the other at their strengths.
TEST(VXCombineFilter, JoinedShadeStandsForBothShadesInItsMode)
{
    // The base is opaque while the coverage of the two shades runs in opposite directions, 0.3 to
    // 0.8 and 0.9 to 0.4, so the six columns try six different pairings.
    const Image base = filtertest::workingImage(6, 1, [](int column, int) { return premultiplied(0.1 + 0.15 * column, 0.5, 0.9 - 0.1 * column, 1); });
    const Image first = filtertest::workingImage(6, 1, [](int column, int) { return premultiplied(0.8, 0.2 + 0.1 * column, 0.4, 0.3 + 0.1 * column); });
    const Image second = filtertest::workingImage(6, 1, [](int column, int) { return premultiplied(0.3, 0.7, 0.1 * column, 0.9 - 0.1 * column); });
    const double firstStrength = 0.7, secondStrength = 0.4;
    auto blend = [](const Image &lower, const Image &upper, const QString &mode, double strength) {
        VXAdjustableBlendFilter filter;
        set(filter, {{"inputImage", image(upper)}, {"inputBackgroundImage", image(lower)}, {"inputBlendName", mode},
                     {"inputIntensity", strength}, {"inputUseExtent", 1}});
        return filter.outputImage();
    };
    for (const QString mode : {"sourceOver", "multiply", "negativeMultiply"}) {
        SCOPED_TRACE(mode.toStdString());
        ASSERT_TRUE(VXCombineFilter::isCombinableBlendMode(mode));
        // Both strengths are used up in the joining, which is why the joined shade is blended at
        // strength 1 below. For sourceOver in column 0 the shades count with 0.3 * 0.7 = 0.21 and
        // 0.9 * 0.4 = 0.36, so the base must keep 0.79 * 0.64 = 0.5056 either way.
        VXCombineFilter combine;
        set(combine, {{"inputBackgroundImage", image(first)}, {"inputImage", image(second)}, {"inputBackgroundIntensity", firstStrength},
                      {"inputIntensity", secondStrength}, {"blendMode", mode}});
        const Image joined = combine.outputImage();
        ASSERT_EQ(joined.extent(), first.extent());
        const QImage once = filtertest::renderWorking(blend(base, joined, mode, 1), QRectF(0, 0, 6, 1));
        const QImage twice = filtertest::renderWorking(blend(blend(base, first, mode, firstStrength), second, mode, secondStrength),
                                                       QRectF(0, 0, 6, 1));
        for (int column = 0; column < 6; ++column)
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(once, column, 0), filtertest::pixelOf(twice, column, 0))) << column;
    }
}

TEST(VXCombineFilter, OnlyThreeModesCombineAndMissingImagesGiveNothing)
{
    // Names must match exactly: a capital letter or an empty name is enough to be refused.
    const std::pair<const char *, bool> cases[] = {{"sourceOver", true}, {"multiply", true},     {"negativeMultiply", true},
                                                   {"overlay", false},   {"Multiply", false},    {"", false}};
    for (const auto &[mode, combinable] : cases)
        EXPECT_EQ(VXCombineFilter::isCombinableBlendMode(QString::fromLatin1(mode)), combinable) << mode;
    VXCombineFilter combine;
    set(combine, {{"inputBackgroundImage", image(solid(QRectF(0, 0, 2, 2), Qt::red))}, {"blendMode", QStringLiteral("multiply")},
                  {"inputIntensity", 1.0}, {"inputBackgroundIntensity", 1.0}});
    // The capture starts before outputImage(), where the missing inputImage is noticed and the
    // warning is written.
    LogCapture log;
    EXPECT_TRUE(combine.outputImage().isNull());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Trying to create Sampler with nil image")));
}

TEST(VXCombineMaskFilter, InternalMaskIsScaledAboutTheCentreCutAtRoundCornersAndMultiplied)
{
    // External: opaque white left half, half-covered white right half, 40 x 40.
    const Image external = filtertest::workingImage(40, 40, [](int column, int) { return column < 20 ? premultiplied(1, 1, 1, 1) : premultiplied(1, 1, 1, 0.5); });
    // Internal: 10 x 10 with a brightness ramp across.
    auto internalPixel = [](int column, int) { return premultiplied(0.05 + 0.1 * column, 0.05 + 0.1 * column, 0.05 + 0.1 * column, 1); };
    // Pixel centres lie at column + 0.5, so between the first and last centres the ramp is simply
    // 0.1 * x.
    const Image internal = filtertest::workingImage(10, 10, internalPixel);
    VXCombineMaskFilter filter;
    set(filter, {{"inputImage", image(internal)}, {"inputBackgroundImage", image(external)}, {"inputScale", 2.0},
                 {"inputCornerRadius", QVector2D(4, 4)}});
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), external.extent());
    filtertest::saveScreenshot(QStringLiteral("combine-mask"), output, output.extent());
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    // Scaled by 2 about (20, 20) the internal mask covers (10, 10, 20, 20); the centre of output
    // column c reads the internal mask at x = (c + 0.5 - 10) / 2, between two of its pixel centres.
    for (const int column : {11, 15, 17, 22, 24, 28}) {
        // Column 15 reads x = 2.75, a level of 0.275. Column 24 reads x = 7.25, and the external
        // mask halves its 0.725 to 0.3625. The columns tested keep x between 0.75 and 9.25, inside
        // the outermost pixel centres, so no edge blending enters the expected values.
        const double x = (column + 0.5 - 10) / 2;
        const float level = float(0.05 + 0.1 * (x - 0.5)) * (column < 20 ? 1.0f : 0.5f);
        const QVector4D expected(level, level, level, column < 20 ? 1.0f : 0.5f);
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, 20), expected)) << column;
    }
    // Outside the scaled mask nothing, and the corner pixel is cut away by the rounding.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 5, 20), QVector4D()));
    // The pixel's centre is (10.5, 10.5). With a corner radius of 4 the arc is centred on (14,
    // 14), about 4.95 away, so the pixel is outside. A radius doubled by the scale would cut it
    // too, and would also keep (14, 14), so these checks do not settle which one applies.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 10, 10), QVector4D()));
    EXPECT_GT(filtertest::pixelOf(rendered, 14, 14).w(), 0.9f);
}

TEST(VXCombineMaskFilter, MissingMasksAndStoredDefaults)
{
    const Image internal = solid(QRectF(0, 0, 5, 5), Qt::white);
    VXCombineMaskFilter filter;
    EXPECT_TRUE(filter.outputImage().isNull());
    EXPECT_EQ(filter.value(QStringLiteral("inputCornerRadius")), QVariant(QVector2D(0, 0)));
    EXPECT_EQ(filter.value(QStringLiteral("inputScale")).toDouble(), 1.0);
    filter.setValue(QStringLiteral("inputImage"), image(internal));
    // With only the internal mask set, it is passed on untouched, without scaling or rounding.
    EXPECT_EQ(filter.outputImage().node(), internal.node());
}

TEST(VXBlendWithMaskFilter, MaskChoosesTheImageOverTheUnionOfAllThree)
{
    const Image background = solid(QRectF(0, 0, 100, 100), QColor::fromRgbF(0, 0, 1, 1));
    const Image input = solid(QRectF(50, 0, 100, 100), QColor::fromRgbF(1, 0, 0, 1));
    const Image mask = solid(QRectF(0, 50, 10, 10), Qt::white);
    VXBlendWithMaskFilter filter;
    set(filter, {{"inputImage", image(input)}, {"inputBackgroundImage", image(background)}});
    // Without a mask the input image is returned alone and the background is not mixed in.
    EXPECT_EQ(filter.outputImage().node(), input.node());
    filter.setValue(QStringLiteral("inputMaskImage"), image(mask));
    const Image output = filter.outputImage();
    // The background spans 0 to 100 across and the image 50 to 150. This mask lies within the
    // background, so the two images alone decide the union.
    EXPECT_EQ(output.extent(), QRectF(0, 0, 150, 100));

    // A mask set over the right part: the image there, the background elsewhere.
    filter.setValue(QStringLiteral("inputMaskImage"), image(solid(QRectF(60, 0, 90, 100), Qt::white)));
    const QImage rendered = filtertest::renderWorking(filter.outputImage(), QRectF(0, 0, 150, 100));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 20, 50), QVector4D(0, 0, 1, 1)));
    // Both images cover x = 55, but the mask starts at 60, so the background must win here. At x =
    // 70 all three overlap and the image wins.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 55, 50), QVector4D(0, 0, 1, 1)));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 70, 50), QVector4D(1, 0, 0, 1)));
    // Only the image and the mask reach this far, past the background's right edge at 100.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 120, 50), QVector4D(1, 0, 0, 1)));
}
