#include "PixelChecks.h"

#include "platform/imaging/Context.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/WorkingColour.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace platform::imaging;
using imagingtest::nearPixel;

TEST(ImageRender, BitmapComesBackUnchangedWithItsTopRowFirst)
{
    const QImage bitmap = imagingtest::gradientBitmap(5, 4);
    const QImage rendered = Context().render(Image::fromBitmap(bitmap), QRectF(0, 0, 5, 4));
    ASSERT_EQ(rendered.size(), bitmap.size());
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_TRUE(nearPixel(rendered.pixel(column, row), bitmap.pixel(column, row))) << column << "," << row;
}

TEST(ImageRender, TranslucentPixelsKeepTheirPremultipliedValues)
{
    QImage bitmap(3, 1, QImage::Format_ARGB32);
    bitmap.setPixel(0, 0, qRgba(255, 128, 0, 128));
    bitmap.setPixel(1, 0, qRgba(10, 200, 90, 255));
    bitmap.setPixel(2, 0, qRgba(0, 0, 0, 0));
    const QImage rendered = Context().render(Image::fromBitmap(bitmap), QRectF(0, 0, 3, 1));
    const QImage expected = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int column = 0; column < 3; ++column)
        EXPECT_TRUE(nearPixel(rendered.pixel(column, 0), expected.pixel(column, 0))) << column;
}

TEST(ImageRender, ConstantColourFillsAnyRectangle)
{
    const Image colour = Image::fromColour(QColor(255, 128, 0, 128));
    EXPECT_TRUE(extent::isInfinite(colour.extent()));
    const QImage rendered = Context().render(colour, QRectF(-1000, 5000, 4, 3));
    ASSERT_EQ(rendered.size(), QSize(4, 3));
    EXPECT_TRUE(nearPixel(rendered.pixel(3, 2), qPremultiply(qRgba(255, 128, 0, 128))));
}

TEST(ImageRender, RenderOutsideTheExtentIsTransparent)
{
    const QImage rendered = Context().render(Image::fromBitmap(imagingtest::gradientBitmap(2, 2)), QRectF(-1, -1, 4, 4));
    EXPECT_EQ(rendered.pixel(0, 0), 0u);
    EXPECT_EQ(rendered.pixel(3, 3), 0u);
    EXPECT_TRUE(nearPixel(rendered.pixel(1, 1), qRgb(0, 0, 200)));   // the bitmap's top left
}

// Transforms that move whole pixels must reproduce the checkerboard exactly; y runs up.
TEST(ImageRender, TransformsOfACheckerboardMoveWholePixels)
{
    const QImage board = imagingtest::checkerboard(8, 6, 2);
    // source pixel (column, row from the top) for a destination pixel (x, y from the bottom)
    struct Case {
        const char *name;
        QTransform transform;
        QRectF rect;
        std::function<QPoint(int x, int y)> sourceOf;
    };
    const Case cases[] = {
        {"translate", QTransform::fromTranslate(3, -2), QRectF(3, -2, 8, 6),
         [](int x, int y) { return QPoint(x - 3, 5 - (y + 2)); }},
        {"turn a quarter", QTransform().rotate(90), QRectF(-6, 0, 6, 8),
         // (u, v) → (-v, u): the destination (x, y) reads u = y, v = -x
         [](int x, int y) { return QPoint(y, 5 - (-x - 1)); }},
        {"flip", QTransform::fromScale(-1, 1), QRectF(-8, 0, 8, 6), [](int x, int y) { return QPoint(-x - 1, 5 - y); }},
        {"half turn", QTransform().rotate(180), QRectF(-8, -6, 8, 6),
         [](int x, int y) { return QPoint(-x - 1, 5 - (-y - 1)); }},
    };
    for (const Case &test : cases) {
        const Image image = Image::fromBitmap(board).transformed(test.transform);
        EXPECT_EQ(image.extent(), test.rect) << test.name;
        const QImage rendered = Context().render(image, test.rect);
        ASSERT_EQ(rendered.size(), test.rect.size().toSize()) << test.name;
        for (int row = 0; row < rendered.height(); ++row) {
            for (int column = 0; column < rendered.width(); ++column) {
                const int x = int(test.rect.x()) + column;
                const int y = int(test.rect.y() + test.rect.height()) - 1 - row;
                const QPoint source = test.sourceOf(x, y);
                EXPECT_TRUE(nearPixel(rendered.pixel(column, row), board.pixel(source)))
                    << test.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(ImageRender, ScalingUpReadsLinearlyAndFadesTheOuterHalfPixel)
{
    const QImage board = imagingtest::checkerboard(4, 4, 1);
    const QImage rendered = Context().render(Image::fromBitmap(board).transformed(QTransform::fromScale(3, 3)),
                                             QRectF(0, 0, 12, 12));
    // The middle pixel of each 3 x 3 block reads its source pixel's centre exactly.
    for (int square = 0; square < 4; ++square)
        EXPECT_TRUE(nearPixel(rendered.pixel(square * 3 + 1, 4), board.pixel(square, 1))) << square;
    // Beside a white pixel, a third of the black neighbour blends in (in linear light).
    const int blended = qRound(255 * colour::srgbFromLinear(2.0 / 3));
    EXPECT_TRUE(nearPixel(rendered.pixel(5, 4), qRgb(blended, blended, blended)));
    // The outermost pixel fades: two thirds covered.
    EXPECT_NEAR(qAlpha(rendered.pixel(11, 4)), 170, 1);
}

// A crop inside an enlarged image cuts at the crop's pixel edges: the pixels beside the cut keep
// their full coverage, however large the source's texels are.
TEST(ImageRender, CropOfAnEnlargedImageKeepsTheEdgePixelsWhole)
{
    QImage even(4, 4, QImage::Format_RGB32);
    even.fill(qRgb(60, 160, 220));
    const Image enlarged = Image::fromBitmap(even).transformed(QTransform::fromScale(2, 2));
    const QImage rendered = Context().render(enlarged.cropped(QRectF(2, 2, 4, 4)), QRectF(2, 2, 4, 4));
    for (const auto &[column, row] : {std::pair{0, 0}, {3, 3}, {0, 2}, {2, 0}})
        EXPECT_TRUE(nearPixel(rendered.pixel(column, row), qRgb(60, 160, 220))) << column << "," << row;
}

TEST(ImageRender, CropClampAndTile)
{
    const QImage bitmap = imagingtest::gradientBitmap(4, 4);
    const Image image = Image::fromBitmap(bitmap);

    const Image cropped = image.cropped(QRectF(1, 1, 2, 2));
    EXPECT_EQ(cropped.extent(), QRectF(1, 1, 2, 2));
    const QImage crop = Context().render(cropped, QRectF(0, 0, 4, 4));
    EXPECT_EQ(crop.pixel(0, 0), 0u);
    EXPECT_EQ(crop.pixel(3, 1), 0u);
    EXPECT_TRUE(nearPixel(crop.pixel(1, 1), bitmap.pixel(1, 1)));
    EXPECT_TRUE(nearPixel(crop.pixel(2, 2), bitmap.pixel(2, 2)));

    const Image clamped = image.clampedToExtent();
    EXPECT_TRUE(extent::isInfinite(clamped.extent()));
    const QImage clamp = Context().render(clamped, QRectF(-10, 10, 3, 1));   // far above, left of the bitmap
    EXPECT_TRUE(nearPixel(clamp.pixel(0, 0), bitmap.pixel(0, 0)));
    EXPECT_TRUE(nearPixel(clamp.pixel(2, 0), bitmap.pixel(0, 0)));

    const QImage tile = Context().render(image.tiled(), QRectF(4, -4, 8, 4));
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(nearPixel(tile.pixel(column, 1), bitmap.pixel(column % 4, 1))) << column;

    // A crop of a rotated image is copied first, then cut.
    const Image turnedCrop = image.transformed(QTransform().rotate(90)).cropped(QRectF(-2, 0, 2, 4));
    const QImage turned = Context().render(turnedCrop, QRectF(-4, 0, 4, 4));
    EXPECT_EQ(turned.pixel(0, 0), 0u);
    EXPECT_TRUE(nearPixel(turned.pixel(3, 3), bitmap.pixel(0, 3)));
}

TEST(ImageRender, CompositingBlendsInLinearLight)
{
    const Image red = Image::fromColour(QColor(255, 0, 0, 128)).cropped(QRectF(0, 0, 2, 1));
    const Image blue = Image::fromColour(QColor(0, 0, 255)).cropped(QRectF(1, 0, 2, 1));
    const Image over = red.composited(blue);
    EXPECT_EQ(over.extent(), QRectF(0, 0, 3, 1));
    const QImage rendered = Context().render(over, over.extent());
    const double alpha = 128 / 255.0;
    const int mixedBlue = qRound(255 * colour::srgbFromLinear(1 - alpha));
    const int mixedRed = qRound(255 * colour::srgbFromLinear(alpha));
    EXPECT_TRUE(nearPixel(rendered.pixel(0, 0), qPremultiply(qRgba(255, 0, 0, 128))));
    EXPECT_TRUE(nearPixel(rendered.pixel(1, 0), qRgb(mixedRed, 0, mixedBlue)));
    EXPECT_TRUE(nearPixel(rendered.pixel(2, 0), qRgb(0, 0, 255)));
    EXPECT_TRUE(Image().composited(blue).isNull());
}

TEST(ImageRender, CompositingDrawsInPlaceWithoutTouchingSharedBackgrounds)
{
    // One background under two different layers, then both results side by side: drawing a
    // layer into the background's pixels must not leak into the other branch.
    const Image background = Image::fromBitmap(imagingtest::gradientBitmap(6, 2));
    const Image left = Image::fromColour(Qt::red).cropped(QRectF(0, 0, 2, 2)).composited(background);
    const Image right = Image::fromColour(Qt::green).cropped(QRectF(4, 0, 2, 2)).composited(background);
    const Image both = left.cropped(QRectF(0, 0, 3, 2)).composited(right.cropped(QRectF(3, 0, 3, 2)));
    const QImage rendered = Context().render(both, QRectF(0, 0, 6, 2));
    const QImage plain = imagingtest::gradientBitmap(6, 2);
    EXPECT_TRUE(nearPixel(rendered.pixel(0, 0), qRgb(255, 0, 0)));
    EXPECT_TRUE(nearPixel(rendered.pixel(2, 0), plain.pixel(2, 0)));
    EXPECT_TRUE(nearPixel(rendered.pixel(3, 1), plain.pixel(3, 1)));
    EXPECT_TRUE(nearPixel(rendered.pixel(5, 1), qRgb(0, 255, 0)));

    // Twenty small layers across a wide canvas, as a document page would stack them.
    Image page = Image::fromColour(Qt::white).cropped(QRectF(0, 0, 400, 40));
    for (int layer = 0; layer < 20; ++layer)
        page = Image::fromColour(QColor(0, 0, 255, 128)).cropped(QRectF(layer * 20, 0, 30, 40)).composited(page);
    const QImage stacked = Context().render(page, page.extent());
    const double through = 1 - 128 / 255.0;   // what one layer lets through
    const int once = qRound(255 * colour::srgbFromLinear(through));
    const int twice = qRound(255 * colour::srgbFromLinear(through * through));
    EXPECT_TRUE(nearPixel(stacked.pixel(5, 20), qRgb(once, once, 255), 2));
    EXPECT_TRUE(nearPixel(stacked.pixel(25, 20), qRgb(twice, twice, 255), 2));
    ASSERT_EQ(stacked.width(), 410);   // the last layer reaches past the page
    EXPECT_TRUE(nearPixel(stacked.pixel(405, 20), qPremultiply(qRgba(0, 0, 255, 128))));
}

TEST(ImageRender, LargeRendersStitchTheirTiles)
{
    // Wider and taller than one tile, and moved by a fraction so that every read is linear.
    const QImage bitmap = imagingtest::gradientBitmap(2600, 2200);
    const Image image = Image::fromBitmap(bitmap).transformed(QTransform::fromTranslate(10, 20));
    const QImage rendered = Context().render(image, QRectF(10, 20, 2600, 2200));
    ASSERT_EQ(rendered.size(), bitmap.size());
    for (const QPoint &point : {QPoint(0, 0), QPoint(2047, 151), QPoint(2048, 152), QPoint(2599, 2199), QPoint(1300, 2047)})
        EXPECT_TRUE(nearPixel(rendered.pixel(point), bitmap.pixel(point))) << point.x() << "," << point.y();
}

namespace {

// Pixels of every value, the same for the same seed: any change in how a read blends neighbours
// shows somewhere.
QImage noiseBitmap(int width, int height, quint32 seed)
{
    QImage bitmap(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            bitmap.setPixel(column, row, random.generate() | 0xff000000u);
    return bitmap;
}

// The picture rendered on a thread of its own, which first renders the pictures given.
QImage renderedOnAFreshThread(const Image &picture, const QRectF &rect, const std::vector<Image> &before)
{
    QImage rendered;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        for (const Image &earlier : before)
            Context().render(earlier, earlier.extent());
        rendered = Context().render(picture, rect);
    }));
    thread->start();
    thread->wait();
    return rendered;
}

}  // namespace

// Textures are reused from thread to thread's own pool; a picture drawn after larger ones (the
// canvas after a slow drag, an export after a preview) comes out as it does on a fresh thread.
TEST(ImageRender, APictureRendersTheSameWhateverTheThreadDrewBefore)
{
    const Image turned =
        Image::fromBitmap(noiseBitmap(640, 400, 1)).transformed(QTransform().rotate(37.3).scale(0.9, 0.9));
    const QRectF crop = turned.extent().adjusted(60, 60, -60, -60);
    const QImage alone = renderedOnAFreshThread(turned, crop, {});
    const std::vector<Image> larger{
        Image::fromBitmap(noiseBitmap(1900, 1300, 2)).transformed(QTransform().rotate(11).scale(1.1, 1.1)),
        Image::fromBitmap(noiseBitmap(1300, 1900, 3)).transformed(QTransform::fromTranslate(0.5, 0.25))};
    const QImage afterOthers = renderedOnAFreshThread(turned, crop, larger);
    ASSERT_FALSE(alone.isNull());
    ASSERT_EQ(afterOthers.size(), alone.size());
    EXPECT_EQ(imagingtest::largestDifference(afterOthers, alone), 0);
}

TEST(ImageRender, FloatRenderGivesWorkingSpaceValues)
{
    const Image grey = Image::fromColour(QColor(188, 188, 188));
    const QImage rendered = Context().renderFloat(grey, QRectF(0, 0, 1, 1));
    ASSERT_EQ(rendered.format(), QImage::Format_RGBA32FPx4_Premultiplied);
    const float *pixel = reinterpret_cast<const float *>(rendered.constScanLine(0));
    EXPECT_NEAR(pixel[0], colour::linearFromSrgb(188 / 255.0), 1e-3);
    EXPECT_NEAR(pixel[3], 1.0, 1e-3);
}

TEST(ImageRender, PropertiesTravelWithTheRecipe)
{
    const QVariantMap properties{{QStringLiteral("Orientation"), 6}};
    const Image image = Image::fromBitmap(imagingtest::gradientBitmap(2, 2)).withProperties(properties);
    EXPECT_EQ(image.transformed(QTransform::fromTranslate(1, 1)).cropped(QRectF(0, 0, 1, 1)).properties(), properties);
}

// A panorama wider than any texture the device takes: read through a filter, whole or in part,
// at its own scale or shrunk, it shows its pixels where they are, as any other bitmap does.
TEST(ImageRender, ABitmapWiderThanTheDevicesLargestTextureShowsItsPixels)
{
    QImage wide(20000, 200, QImage::Format_RGB32);
    wide.fill(QColor(0, 200, 0));
    for (int row = 0; row < wide.height(); ++row)
        std::fill_n(reinterpret_cast<QRgb *>(wide.scanLine(row)) + 10000, 10000, qRgb(200, 0, 0));
    const Image image = Image::fromBitmap(wide);
    EXPECT_EQ(image.extent(), QRectF(0, 0, 20000, 200));
    // Inverted twice, by the device alone: the colours come back.
    const std::shared_ptr<Filter> invert = Filter::make(QStringLiteral("CIColorInvert"));
    const std::shared_ptr<Filter> back = Filter::make(QStringLiteral("CIColorInvert"));
    ASSERT_TRUE(invert && back);
    const struct {
        double scale;
        QPointF left, right;   // where the two halves are drawn
    } cases[] = {{1, {9950, 100}, {10050, 100}}, {1, {50, 100}, {19950, 100}}, {0.05, {250, 5}, {750, 5}}, {0.05, {10, 5}, {990, 5}}, {0.9, {8900, 90}, {9100, 90}}};
    for (const auto &c : cases) {
        invert->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image.transformed(QTransform::fromScale(c.scale, c.scale))));
        back->setValue(QStringLiteral("inputImage"), QVariant::fromValue(invert->outputImage()));
        const QImage left = Context().render(back->outputImage(), QRectF(c.left - QPointF(2, 2), QSizeF(4, 4)));
        const QImage right = Context().render(back->outputImage(), QRectF(c.right - QPointF(2, 2), QSizeF(4, 4)));
        EXPECT_TRUE(nearPixel(left.pixel(2, 2), qRgb(0, 200, 0), 2)) << c.scale << ": " << std::hex << left.pixel(2, 2);
        EXPECT_TRUE(nearPixel(right.pixel(2, 2), qRgb(200, 0, 0), 2)) << c.scale << ": " << std::hex << right.pixel(2, 2);
    }
}
