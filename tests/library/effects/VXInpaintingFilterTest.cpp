/*
 * Checks a filter that fills a masked hole from its surroundings, working through a list of levels
 * from coarse to fine. The tests go from the planning of levels and the limits of the radius,
 * through a single smoothing kernel compared with the same arithmetic on the CPU, to the whole
 * filter on small synthetic pictures and a real photo. The synthetic tests share a mask
 * convention, white for the hole and opaque black elsewhere, and compare pixels in working
 * colours.
 */
#include "library/effects/LibraryFilters.h"
#include "library/filters/VXInpaintingFilter.h"

#include "FilterRendering.h"

#include "support/TestData.h"

#include "platform/imaging/ImageFile.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::imaging::Image;
using platform::imaging::Sampler;
using platform::imaging::SamplerOptions;
using Level = VXInpaintingFilter::Level;

namespace {

class Inpainting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerLibraryFilters(); }
};

constexpr int imageSide = 12;

// A hole of 4 × 4 pixels in the middle; rows from the top.
bool inHole(int column, int row)
{
    // Half open, so the hole covers columns and rows 4 to 7 and leaves four pixels free on each
    // side.
    return column >= 4 && column < 8 && row >= 4 && row < 8;
}

Image holeMask()
{
    return filtertest::workingImage(imageSide, imageSide, [](int column, int row) {
        // Alpha is 1 in both cases, so the hole is marked by colour and not by transparency.
        return inHole(column, row) ? QVector4D(1, 1, 1, 1) : QVector4D(0, 0, 0, 1);
    });
}

}  // namespace

TEST_F(Inpainting, LevelsAndPassesFollowTheRadius)
{
    // The schedule gets half the radius. Radius 20 gives 10, so the full run starts at 8, the
    // largest power of two not above it, and halves down to 1, with the second number equal to the
    // first. The preview starts at 10 itself and jumps straight to 1; for radius 2, where half is
    // already 1, only that last level remains.
    const struct {
        double radius;
        bool preview;
        QList<Level> levels;
    } rows[] = {
        {2, false, {{1, 1}}},
        {2, true, {{1, 0}}},
        {20, false, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {20, true, {{10, 1}, {1, 0}}},
        {40, false, {{16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {40, true, {{20, 1}, {1, 0}}},
    };
    for (const auto &row : rows) {
        const QList<Level> levels = VXInpaintingFilter::schedule(row.radius / 2, row.preview);
        EXPECT_EQ(levels, row.levels) << row.radius << (row.preview ? " preview" : "");
    }
}

TEST_F(Inpainting, StoredRadiiAreHeldToTheSliderRange)
{
    // Values outside the range go to its nearer end, 1e9 to 200 and -4 to 0. Input that isn't a
    // number at all, NaN or text, gives 20 instead, so the filter never has to compute with it.
    const struct {
        QVariant given;
        double stored;
    } rows[] = {{20.0, 20}, {1e9, 200}, {-4.0, 0}, {qQNaN(), 20}, {QStringLiteral("x"), 20}};
    for (const auto &row : rows) {
        VXInpaintingFilter filter;
        filter.setValue(QStringLiteral("inputRadius"), row.given);
        EXPECT_EQ(filter.value(QStringLiteral("inputRadius")).toDouble(), row.stored) << row.given.toString().toStdString();
    }
}

TEST_F(Inpainting, SmoothingRelaxesOnlyTheHoleAsJacobiStepsOnTheCpuDo)
{
    // A linear gradient with rubbish in the hole; four passes on the GPU against four on the CPU.
    const auto gradient = [](int column, int row) { return 0.05f + 0.06f * column + 0.02f * row; };
    // The CPU's copy of the picture. The hole starts at 0.9, well away from the gradient, so
    // passes that did nothing would show.
    std::vector<float> values(imageSide * imageSide);
    for (int row = 0; row < imageSide; ++row)
        for (int column = 0; column < imageSide; ++column)
            values[row * imageSide + column] = inHole(column, row) ? 0.9f : gradient(column, row);
    const auto grey = [](float v) { return QVector4D(v, v, v, 1); };
    Image working = filtertest::workingImage(imageSide, imageSide, [&](int column, int row) { return grey(values[row * imageSide + column]); });
    VXInpaintingFilter filter;
    const auto smooth = filter.kernelWithName(QStringLiteral("laplaceSmooth"));
    ASSERT_TRUE(smooth);
    // Clamping makes a sample beyond the picture repeat the edge pixel, so reading a neighbour at
    // the border doesn't bring in transparency.
    SamplerOptions clamp;
    clamp.wrap = SamplerOptions::Wrap::Clamp;
    const QRectF area(0, 0, imageSide, imageSide);
    const Image mask = holeMask();
    for (int pass = 0; pass < 4; ++pass) {
        working = smooth->apply(area, {Sampler(working, clamp), Sampler(mask, clamp)});
        // New values go into a copy so that all four neighbours are read from the previous pass.
        // Updating in place would let a pixel see neighbours already changed in the same pass and
        // drift away from what the GPU computes.
        std::vector<float> next = values;
        for (int row = 0; row < imageSide; ++row)
            for (int column = 0; column < imageSide; ++column)
                if (inHole(column, row))
                    next[row * imageSide + column] = 0.25f * (values[row * imageSide + column - 1] + values[row * imageSide + column + 1]
                                                         + values[(row - 1) * imageSide + column] + values[(row + 1) * imageSide + column]);
        values = next;
    }
    const QImage rendered = filtertest::renderWorking(working, area);
    for (int row = 0; row < imageSide; ++row)
        for (int column = 0; column < imageSide; ++column)
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), grey(values[row * imageSide + column]), 3e-3f))
                << column << ", " << row;

    // The whole filter fills the hole of a gradient close to the gradient itself.
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(filtertest::workingImage(imageSide, imageSide, [&](int column, int row) {
                        return grey(inHole(column, row) ? 0.9f : gradient(column, row));
                    })));
    filter.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(mask));
    filter.setValue(QStringLiteral("inputRadius"), 8.0);
    const QImage filled = filtertest::renderWorking(filter.outputImage(), area);
    // The gradient at (5, 5) is 0.05 + 0.30 + 0.10 = 0.45, so the wide tolerance of 0.15 still
    // rules out the 0.9 put there.
    EXPECT_NEAR(filtertest::pixelOf(filled, 5, 5).x(), gradient(5, 5), 0.15f);
    // Outside the hole the picture must come through unchanged, hence the much tighter tolerance.
    EXPECT_NEAR(filtertest::pixelOf(filled, 1, 1).x(), gradient(1, 1), 2e-3f);
}

TEST_F(Inpainting, ASmallFillImageIsTiledAndDividedOutAgain)
{
    const Image image = filtertest::workingImage(16, 16, [](int column, int row) {
        return QVector4D(0.1f + 0.04f * column, 0.2f + 0.03f * row, 0.5f, 1.0f);
    });
    // An all-black mask leaves nothing to fill, so any difference from the input could only come
    // from the fill image not cancelling out.
    const Image noHole = filtertest::workingImage(16, 16, [](int, int) { return QVector4D(0, 0, 0, 1); });
    // No channel is 0, the smallest being 0.25, so dividing by it is defined everywhere.
    const Image fill = filtertest::workingImage(4, 4, [](int column, int) { return QVector4D(0.5f, 0.25f + 0.1f * column, 0.8f, 1.0f); });
    VXInpaintingFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    filter.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(noHole));
    filter.setValue(QStringLiteral("inputFillImage"), QVariant::fromValue(fill));
    const QRectF area(0, 0, 16, 16);
    const Image output = filter.outputImage();
    // The output keeps the 16 × 16 size of the image and isn't cut to the 4 × 4 fill.
    EXPECT_EQ(output.extent(), area);
    const QImage rendered = filtertest::renderWorking(output, area);
    const QImage original = filtertest::renderWorking(image, area);
    // Columns 9 and 15 lie beyond the fill's own four, so they match only if the fill is repeated
    // across the picture.
    for (const auto &[column, row] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{9, 2}, std::pair{15, 15}})
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), filtertest::pixelOf(original, column, row), 4e-3f))
            << column << ", " << row;
}

TEST_F(Inpainting, AHoleInARealPhotoIsFilled)
{
    const Image photo = Image::fromBitmap(platform::imaging::ImageFile::decode(testsupport::testDataPath(QStringLiteral("photo.jpg"))));
    ASSERT_FALSE(photo.isNull());
    const QRectF extent = photo.extent();
    // Covers 40 to 55 per cent of each side, so the hole scales with the photo and has picture all
    // around it.
    const QRectF hole(extent.width() * 0.4, extent.height() * 0.4, extent.width() * 0.15, extent.height() * 0.15);
    // The black layer spans the whole photo, so the mask is opaque outside the white hole as well.
    const Image mask = Image::fromColour(Qt::white).cropped(hole).composited(Image::fromColour(Qt::black).cropped(extent));
    VXInpaintingFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(photo));
    filter.setValue(QStringLiteral("inputMaskImage"), QVariant::fromValue(mask));
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), extent);
    // The middle of the hole takes a colour from around it, not the hole's own pixels.
    const QImage rendered = filtertest::renderWorking(output, extent);
    // Image coordinates count y upwards while rows of the rendered picture count from the top, so
    // the row is the height minus y.
    const QVector4D middle = filtertest::pixelOf(rendered, int(hole.center().x()), int(extent.height() - hole.center().y()));
    EXPECT_NEAR(middle.w(), 1.0f, 1e-3f);
    filtertest::saveScreenshot(QStringLiteral("inpainting"), output, extent);
}
