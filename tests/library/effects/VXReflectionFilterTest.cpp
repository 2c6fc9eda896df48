/*
 * Checks a filter that adds a fading mirror image below a picture, with y running upward. Its
 * extent, the source area it needs and its pixels are each tested against numbers worked out by
 * hand or from the mapping. Filters come from one helper that sets only the inputs given, so the
 * others stay at their defaults.
 */
#include "library/compositing/VXReflectionFilter.h"

#include "FilterRendering.h"

#include <gtest/gtest.h>

#include <algorithm>

using platform::imaging::Image;

namespace {

// A null image is not set at all, so the filter meets the case of having no picture input.
std::shared_ptr<VXReflectionFilter> reflectionOf(const Image &input, const QVariantMap &inputs = {})
{
    auto filter = std::make_shared<VXReflectionFilter>();
    if (!input.isNull())
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(input));
    for (auto entry = inputs.cbegin(); entry != inputs.cend(); ++entry)
        filter->setValue(entry.key(), entry.value());
    return filter;
}

}  // namespace

TEST(VXReflectionFilter, OutputGrowsDownwardByGapAndBand)
{
    struct Case {
        const char *what;
        QRectF picture;
        QVariantMap inputs;
        QRectF expected;
    };
    // The band is the height input times the picture's height: 0.5 × 300 = 150, so the bottom
    // moves from 0 to -150. The gap is distance times proportion, 0.2 × 100 = 20, and moves it on
    // to -170. With the picture starting at 100 the bottom is 100 - 150 = -50.
    const Case cases[] = {
        {"defaults", {0, 0, 400, 300}, {}, {0, -150, 400, 450}},
        {"gap scaled by the proportion", {0, 0, 400, 300}, {{"inputDistance", 0.2}, {"inputProportion", 100.0}}, {0, -170, 400, 470}},
        {"no band, no gap", {0, 0, 400, 300}, {{"inputHeight", 0.0}}, {0, 0, 400, 300}},
        {"mirrors about the picture's own bottom", {0, 100, 400, 300}, {}, {0, -50, 400, 450}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto filter = reflectionOf(Image::fromColour(Qt::red).cropped(c.picture), c.inputs);
        EXPECT_EQ(filter->outputImage().extent(), c.expected);
    }
}

TEST(VXReflectionFilter, RegionOfInterestMirrorsTheDestination)
{
    struct Case {
        const char *what;
        double mirrorLine, gap;
        QRectF destination, expected;
    };
    // Below the line a point y is read from 2 × line - gap - y. In the last case the destination
    // runs from 40 to 120. Its part above 100 is read directly, and 40 to 70 maps to 130 down to
    // 100, so the two together need 100 to 130. The strip between 70 and 100 is gap and needs
    // nothing.
    const Case cases[] = {
        {"above the line", 0, 20, {0, 10, 400, 50}, {0, 10, 400, 50}},
        {"below the line, past the gap", 0, 20, {0, -100, 400, 50}, {0, 30, 400, 50}},
        {"crossing the line", 0, 0, {0, -50, 400, 100}, {0, 0, 400, 50}},
        {"crossing with a gap", 100, 30, {0, 40, 400, 80}, {0, 100, 400, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VXReflectionFilter::reflectionROI(c.mirrorLine, c.gap, c.destination), c.expected);
    }
}

// Every output pixel against the mapping: the picture above the line, nothing in the gap, the
// mirrored row faded by intensity * (1 - depth / band) below it.
TEST(VXReflectionFilter, KernelMatchesTheMirrorMapping)
{
    constexpr int size = 8;
    // Colour and alpha change with the row, so reading a wrong row shows. Row 0 is the top of the
    // picture.
    const auto pixel = [](int column, int row) {
        const float alpha = 0.5f + 0.05f * row;
        return QVector4D((0.01f * column + 0.02f * row) * alpha, 0.3f * alpha, (0.9f - 0.05f * column) * alpha, alpha);
    };
    const Image picture = filtertest::workingImage(size, size, pixel);
    const double intensity = 0.6, gap = 2, band = 4;
    const auto filter = reflectionOf(picture, {{"inputIntensity", intensity}, {"inputHeight", 0.5}, {"inputDistance", gap}});
    const Image output = filter->outputImage();
    ASSERT_EQ(output.extent(), QRectF(0, -6, 8, 14));
    const QImage rendered = filtertest::renderWorking(output, output.extent());
    for (int row = 0; row < 14; ++row) {
        // Row 0 gives y = 7.5 and row 8 gives -0.5, the first below the line.
        const double y = 8 - row - 0.5;   // pixel centre, y up
        for (int column = 0; column < size; ++column) {
            // Starts as all zeros, which rows 8 and 9 keep because they lie in the gap.
            QVector4D expected;
            if (y >= 0) {
                expected = pixel(column, int(size - 1 - (y - 0.5)));
            } else if (y <= -gap) {
                // For row 10, y is -2.5 and the source is 0.5, the picture's bottom row, faded to
                // 0.6 × (1 - 0.5 / 4) = 0.525. The last row reads 3.5 and is down to 0.075.
                const double sourceY = -y - gap;
                const double fade = std::clamp(intensity * (1 - (-gap - y) / band), 0.0, 1.0);
                expected = pixel(column, int(size - 1 - (sourceY - 0.5))) * float(fade);
            }
            SCOPED_TRACE(QStringLiteral("column %1 row %2").arg(column).arg(row).toStdString());
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), expected, 2e-3f));
        }
    }
}

TEST(VXReflectionFilter, WithoutAPictureStoresDefaultsAndGivesNothing)
{
    const auto filter = reflectionOf(Image());
    // The output is asked for first and the inputs are read after it. The test has set none of
    // them, so these are the filter's own values.
    EXPECT_TRUE(filter->outputImage().isNull());
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputIntensity")).toDouble(), 0.4);
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputHeight")).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputDistance")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(filter->value(QStringLiteral("inputProportion")).toDouble(), 1.0);
}
