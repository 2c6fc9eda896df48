/*
 * Checks a Gaussian blur filter that wraps an inner blur: how large its output is, which values it
 * reports before being set, and the exact pixels it produces. Most tests build the filter through
 * one helper and look at the extent or render the result into working colours. The last test goes
 * through the effect layer, where the radius may come from the catalogue as a share of the picture
 * size.
 */
#include "library/effects/VXEffectsCatalog.h"
#include "library/filters/VXGaussianBlurFilter.h"

#include "FilterRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::imaging::Image;

using filtertest::solid;

namespace {

// Defaults are applied first so that they can't overwrite the values under test. Leaving out
// forceInside passes an invalid variant, which acts as not forced.
std::shared_ptr<VXGaussianBlurFilter> blurOf(const Image &input, const QVariant &radius, const QVariant &forceInside = {})
{
    auto filter = std::dynamic_pointer_cast<VXGaussianBlurFilter>(VXFilter::instanceOfClass(VXGaussianBlurFilter::className));
    filter->setDefaults();
    filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    filter->setValue(QStringLiteral("inputRadius"), radius);
    filter->setValue(QStringLiteral("forceInside"), forceInside);
    return filter;
}

}  // namespace

TEST(VXGaussianBlurFilter, ExtentIsTheBlursTheInputsOrGrownByThreeRadii)
{
    struct Case {
        const char *what;
        QRectF input;
        double radius;
        QVariant forceInside;
        QRectF expected;
    };
    // Growth is three radii on each side: radius 10 adds 30, so 400 × 300 becomes 460 × 360
    // starting at -30. The radius 1e9 ends up growing the picture by 3000, which is three times
    // 1000, so it is held at that limit and the extent stays finite.
    const Case cases[] = {
        {"bounded: the blur's own", {0, 0, 400, 300}, 10, QVariant(), {-30, -30, 460, 360}},
        {"huge: cut to three radii", {0, 0, 60000, 50000}, 10, QVariant(), {-30, -30, 60060, 50060}},
        {"forced inside", {0, 0, 400, 300}, 10, true, {0, 0, 400, 300}},
        {"a document's endless radius is held", {0, 0, 10, 10}, 1e9, QVariant(), {-3000, -3000, 6010, 6010}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(blurOf(solid(c.input, Qt::red), c.radius, c.forceInside)->outputImage().extent(), c.expected);
    }
}

TEST(VXGaussianBlurFilter, DefaultsAreTheOwnedBlursAndNoImageGivesNothing)
{
    VXGaussianBlurFilter filter;
    filter.setDefaults();
    // Before a radius is set the value is invalid, although the attributes name 10 as its default;
    // code reading the value must expect that. Likewise forceInside has attributes but isn't
    // listed among the input keys.
    EXPECT_FALSE(filter.value(QStringLiteral("inputRadius")).isValid());
    EXPECT_TRUE(filter.attributes().contains(QStringLiteral("forceInside")));
    EXPECT_EQ(filter.attributesForKey(QStringLiteral("inputRadius")).value(platform::imaging::attribute::Default).toDouble(), 10.0);
    EXPECT_EQ(filter.inputKeys(), (QStringList{"inputImage", "inputRadius"}));
    filter.setValue(QStringLiteral("inputRadius"), 4.0);
    EXPECT_TRUE(filter.outputImage().isNull());
    // Asked again with forcing on, because that path needs the input's extent and must also cope
    // without an image.
    filter.setValue(QStringLiteral("forceInside"), true);
    EXPECT_TRUE(filter.outputImage().isNull());
}

// A single lit pixel blurs into the sampled Gaussian: g(i) g(j) with g(k) = exp(-k^2 / 2 sigma^2)
// normalised over the taps.
TEST(VXGaussianBlurFilter, PointSpreadsIntoTheSampledGaussian)
{
    const double sigma = 3;
    const Image point = filtertest::workingImage(1, 1, [](int, int) { return QVector4D(1, 1, 1, 1); });
    const Image output = blurOf(point, sigma)->outputImage();
    // For sigma 3 the reach is 9, so the single pixel spreads over 19 × 19 pixels starting at -9.
    const int reach = int(std::ceil(3 * sigma));
    ASSERT_EQ(output.extent(), QRectF(-reach, -reach, 2 * reach + 1, 2 * reach + 1));
    std::vector<double> g(2 * reach + 1);
    double total = 0;
    // The sum runs one tap further on each side than the stored weights, from -10 to 10. The 19
    // weights therefore add up to slightly less than 1; normalising over them alone would make the
    // expected values too large.
    for (int k = -reach - 1; k <= reach + 1; ++k)
        total += std::exp(-k * k / (2 * sigma * sigma));
    for (int k = -reach; k <= reach; ++k)
        g[k + reach] = std::exp(-k * k / (2 * sigma * sigma)) / total;
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    for (int row = 0; row <= 2 * reach; ++row) {
        for (int column = 0; column <= 2 * reach; ++column) {
            // The blur is separable, so a pixel's weight is the product of its column and row
            // weights. The peak is at column 9, row 9, where both offsets are 0.
            const float weight = float(g[column] * g[row]);
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), QVector4D(weight, weight, weight, weight), 2e-4f))
                << column << ", " << row;
        }
    }
}

// Repeating the edge pixels outward keeps an even colour even up to the border.
TEST(VXGaussianBlurFilter, ForcedInsideKeepsTheEdgesFromFading)
{
    const QVector4D expected = platform::imaging::colour::working(QColor::fromRgbF(0.2f, 0.6f, 0.4f, 1));
    const Image even = filtertest::workingImage(20, 12, [expected](int, int) { return expected; });
    const QImage rendered = filtertest::renderWorking(blurOf(even, 5.0, true)->outputImage(), QRectF(0, 0, 20, 12));
    // Two opposite corners and a point on each of two edges. These are the pixels that would mix
    // with the transparent surroundings and fade if the edge weren't repeated.
    for (const auto &[column, row] : {std::pair{0, 0}, {19, 11}, {10, 0}, {0, 6}})
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), expected)) << column << ", " << row;
}

// An effect resets its filter through the base: the blur's own radius is left to the settings.
TEST(VXGaussianBlurFilter, EffectsSetOnlyTheOwnedBlursDefaults)
{
    const auto bare = VXEffect::make({{QStringLiteral("name"), QStringLiteral("Plain")}, {QStringLiteral("ciName"), VXGaussianBlurFilter::className}});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->filter()->value(QStringLiteral("inputRadius")).isValid());

    // The catalogue's soft blur: a relative radius of 0.01, kept inside the picture.
    const auto soft = VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), QStringLiteral("VXGaussianBlur")}});
    ASSERT_TRUE(soft);
    soft->setInputImage(solid(QRectF(0, 0, 400, 300), Qt::red));
    EXPECT_EQ(soft->outputImage().extent(), QRectF(0, 0, 400, 300));
    // The radius is relative to the shorter side: 0.01 × 300 = 3. Taking the width would give 4.
    EXPECT_DOUBLE_EQ(soft->filter()->value(QStringLiteral("inputRadius")).toDouble(), 3.0);
}
