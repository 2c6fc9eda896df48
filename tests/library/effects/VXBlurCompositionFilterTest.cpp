/*
 * Checks a filter that lays an image over a background which is blurred inside one rectangle and
 * left sharp outside it. innerRect() derives the rectangle from the layer's frame or else the
 * image's extent, the kernel picks the softened or the plain background for each pixel, and
 * outputImage() puts both to use. The rectangle and the kernel are tested by themselves first,
 * then the whole output. Rows of a rendered image count from the top, while rectangles measure y
 * upwards.
 */
#include "library/compositing/VXBlurCompositionFilter.h"
#include "library/effects/LibraryFilters.h"

#include "FilterRendering.h"

#include "platform/animation/Layer.h"

#include <gtest/gtest.h>

#include <QVector4D>

using platform::imaging::Image;
using platform::imaging::Sampler;

namespace {

class BlurComposition : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerLibraryFilters(); }
};

Image plain(const QColor &colour, const QRectF &extent)
{
    return Image::fromColour(colour).cropped(extent);
}

}  // namespace

TEST_F(BlurComposition, TheRectangleIsTheLayersFrameOrTheImagesExtentLessTheMargins)
{
    const auto layer = std::make_shared<platform::animation::Layer>();
    layer->setFrame(QRectF(50, 50, 200, 100));
    // The margin's four parts come off the low x, low y, high x and high y sides in that order.
    // For the 400 by 300 image, (10, 20, 30, 40) leaves 400 - 10 - 30 = 360 by 300 - 20 - 40 = 240
    // at (10, 20); inside the layer's frame the same margin starts at (50 + 10, 50 + 20).
    const struct {
        QVector4D margin;
        bool withLayer;
        QRectF expected;
    } rows[] = {
        {{0, 0, 0, 0}, false, {0, 0, 400, 300}},
        {{10, 20, 30, 40}, false, {10, 20, 360, 240}},
        {{0, 0, 0, 0}, true, {50, 50, 200, 100}},
        {{10, 20, 30, 40}, true, {60, 70, 160, 40}},
    };
    for (const auto &row : rows) {
        VXBlurCompositionFilter filter;
        filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plain(Qt::red, QRectF(0, 0, 400, 300))));
        filter.setValue(QStringLiteral("inputMargin"), row.margin);
        if (row.withLayer)
            filter.setInputLayer(layer);
        EXPECT_EQ(filter.innerRect(), row.expected) << row.margin.x() << " " << row.withLayer;
    }
    // A layer that went away leaves the image's extent.
    VXBlurCompositionFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plain(Qt::red, QRectF(0, 0, 40, 30))));
    {
        // Owned by this block alone, since the filter must not keep the layer alive: were it still
        // held, the rectangle would be (5, 5, 10, 10).
        const auto gone = std::make_shared<platform::animation::Layer>();
        gone->setFrame(QRectF(5, 5, 10, 10));
        filter.setInputLayer(gone);
    }
    EXPECT_EQ(filter.innerRect(), QRectF(0, 0, 40, 30));
}

TEST_F(BlurComposition, TheKernelShowsTheSoftenedBackgroundInsideAndThePlainOneOutside)
{
    const QVector4D image(0.2f, 0.1f, 0.0f, 0.5f);   // premultiplied, half transparent
    const QVector4D background(0.0f, 0.0f, 1.0f, 1.0f);
    const QVector4D softened(0.0f, 1.0f, 0.0f, 1.0f);
    const auto fill = [](const QVector4D &value) { return filtertest::workingImage(8, 6, [value](int, int) { return value; }); };
    VXBlurCompositionFilter filter;
    const QRectF area(0, 0, 8, 6);
    // Origin and size, not two corners. It covers columns 2 to 5 and y from 1 to 4, which is rows
    // 2 to 4 of the rendered image; with two rows above it and one below, a kernel that flipped y
    // would fail.
    const QVector4D rect(2, 1, 4, 3);
    const QImage rendered = filtertest::renderWorking(
        filter.kernel()->apply(area, {Sampler(fill(image)), Sampler(fill(background)), Sampler(fill(softened)), rect}), area);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            const double x = column + 0.5, y = 6 - row - 0.5;
            const bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            // Source-over for premultiplied colours, so the image's own part is not multiplied by
            // its alpha again. Half of what lies behind shows through: (0.2, 0.6, 0, 1) inside and
            // (0.2, 0.1, 0.5, 1) outside.
            const QVector4D expected = image + (1 - image.w()) * (inside ? softened : background);
            EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, row), expected)) << column << ", " << row;
        }
    }
}

TEST_F(BlurComposition, TheOutputCoversTheBackgroundAndRadiusZeroLeavesItSharp)
{
    VXBlurCompositionFilter filter;
    EXPECT_TRUE(filter.outputImage().isNull());
    // Fully transparent, so only the background shows, yet its extent still sets the rectangle:
    // columns 10 to 29 and, in the 40 pixel high background, rows 10 to 29.
    const Image image = plain(QColor(0, 0, 0, 0), QRectF(10, 10, 20, 20));
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
    EXPECT_EQ(filter.outputImage().node(), image.node());   // no background: the image itself
    EXPECT_EQ(filter.value(QStringLiteral("inputRadius")).toDouble(), 10.0);

    // A background with a sharp edge inside the rectangle stays sharp at radius 0.
    const Image background = filtertest::workingImage(60, 40, [](int column, int) {
        return column < 20 ? QVector4D(1, 1, 1, 1) : QVector4D(0, 0, 0, 1);
    });
    filter.setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    filter.setValue(QStringLiteral("inputRadius"), 0.0);
    const Image output = filter.outputImage();
    EXPECT_EQ(output.extent(), background.extent());
    const QImage rendered = filtertest::renderWorking(output, background.extent());
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 19, 20), QVector4D(1, 1, 1, 1)));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 20, 20), QVector4D(0, 0, 0, 1)));

    // Blurred, the edge inside the rectangle softens while outside it stays sharp.
    filter.setValue(QStringLiteral("inputRadius"), 4.0);
    const QImage blurred = filtertest::renderWorking(filter.outputImage(), background.extent());
    // Both pixels lie beside the edge at column 20, but row 20 is inside the rectangle and row 2
    // is above it. A blur across a step gives about half here, so 0.95 is a loose limit.
    EXPECT_LT(filtertest::pixelOf(blurred, 19, 20).x(), 0.95f);
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(blurred, 19, 2), QVector4D(1, 1, 1, 1)));
    filtertest::saveScreenshot(QStringLiteral("blur-composition"), filter.outputImage(), background.extent());
}

TEST_F(BlurComposition, OnlyTheRectangleIsSoftenedYetItsEdgeBlursWithWhatLiesOutside)
{
    // Stripes across the whole background; the rectangle's left edge lies on a stripe edge, so
    // its softened pixels there need background from outside the rectangle.
    const Image background = filtertest::workingImage(80, 40, [](int column, int) {
        return (column / 10) % 2 ? QVector4D(0, 0, 0, 1) : QVector4D(1, 1, 1, 1);
    });
    VXBlurCompositionFilter filter;
    filter.setValue(QStringLiteral("inputImage"), QVariant::fromValue(plain(QColor(0, 0, 0, 0), QRectF(0, 0, 80, 40))));
    filter.setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    filter.setValue(QStringLiteral("inputMargin"), QVector4D(20, 10, 20, 10));
    filter.setValue(QStringLiteral("inputRadius"), 3.0);
    const QImage rendered = filtertest::renderWorking(filter.outputImage(), background.extent());

    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    ASSERT_TRUE(blur);
    // The defaults come first, as they would otherwise replace the radius set below.
    blur->setDefaults();
    blur->setValue(QStringLiteral("inputImage"), QVariant::fromValue(background));
    blur->setValue(QStringLiteral("inputRadius"), 3.0);
    const QImage wholeBlur = filtertest::renderWorking(blur->outputImage(), background.extent());
    // Columns 20 and 59 are the first and last inside the rectangle and the telling ones. Column
    // 20 is white with black beside it in column 19; a blur of the background already cut to the
    // rectangle would miss that black and differ from the blur of the whole.
    for (const int column : {20, 21, 29, 30, 59}) {
        EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, column, 20), filtertest::pixelOf(wholeBlur, column, 20)))
            << column;
    }
    EXPECT_LT(filtertest::pixelOf(rendered, 20, 20).x(), 0.9f) << "the edge inside the rectangle softens";
    // Outside the rectangle the stripes stay sharp.
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 19, 20), QVector4D(0, 0, 0, 1)));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(rendered, 60, 20), QVector4D(1, 1, 1, 1)));
}
