#include "platform/imaging/Extent.h"
#include "platform/imaging/Image.h"

#include <gtest/gtest.h>

using namespace platform::imaging;

TEST(Extent, ArithmeticWithEmptyAndInfiniteExtents)
{
    const QRectF finite(1, 2, 3, 4);
    const QRectF infinite = extent::infinite();
    const QRectF empty;
    EXPECT_TRUE(extent::isInfinite(infinite));
    EXPECT_FALSE(extent::isInfinite(finite));
    EXPECT_TRUE(extent::isEmpty(empty));
    EXPECT_TRUE(extent::isEmpty(QRectF(0, 0, 5, 0)));

    EXPECT_EQ(extent::united(finite, empty), finite);
    EXPECT_EQ(extent::united(empty, empty), QRectF());
    EXPECT_TRUE(extent::isInfinite(extent::united(finite, infinite)));
    EXPECT_EQ(extent::intersected(finite, infinite), finite);
    EXPECT_TRUE(extent::isEmpty(extent::intersected(finite, empty)));
    EXPECT_TRUE(extent::isEmpty(extent::intersected(finite, QRectF(10, 10, 1, 1))));

    // Infinite stays infinite under any transform and any growth; empty stays empty.
    for (const QTransform &transform : {QTransform().rotate(33), QTransform::fromScale(4, 4), QTransform::fromTranslate(1e6, 0)}) {
        EXPECT_TRUE(extent::isInfinite(extent::transformed(infinite, transform)));
        EXPECT_TRUE(extent::isEmpty(extent::transformed(empty, transform)));
    }
    EXPECT_TRUE(extent::isInfinite(extent::outset(infinite, 5, 5)));
    EXPECT_EQ(extent::transformed(finite, QTransform().rotate(90)), QRectF(-6, 1, 4, 3));
    EXPECT_EQ(extent::outset(finite, 1, 2), QRectF(0, 0, 5, 8));
    EXPECT_TRUE(extent::isEmpty(extent::outset(finite, -2, 0)));
}

TEST(Extent, IntegralCoversEveryTouchedPixel)
{
    struct Case {
        QRectF rect;
        QRect pixels;
    };
    const Case cases[] = {
        {QRectF(0, 0, 2, 2), QRect(0, 0, 2, 2)},
        {QRectF(10.7, -3.9, 100.5, 50.25), QRect(10, -4, 102, 51)},
        {QRectF(-0.5, -0.5, 1, 1), QRect(-1, -1, 2, 2)},
        {QRectF(), QRect()},
        // Infinite and huge extents are cut to what can be rendered, with a width that fits.
        {extent::infinite(), QRect(QPoint(-(1 << 30) + 1, -(1 << 30) + 1), QPoint((1 << 30) - 2, (1 << 30) - 2))},
        {QRectF(-1e12, 0, 2e12, 1), QRect(QPoint(-(1 << 30) + 1, 0), QPoint((1 << 30) - 2, 0))},
    };
    for (const Case &test : cases) {
        const QRect pixels = extent::integral(test.rect);
        EXPECT_EQ(pixels, test.pixels) << test.rect.x() << "," << test.rect.y();
        EXPECT_EQ(qint64(pixels.width()), qint64(pixels.right()) - pixels.left() + 1);
    }
}

TEST(Extent, ImageOperationsFollowTheRules)
{
    const Image bitmap = Image::fromBitmap(QImage(4, 3, QImage::Format_RGB32));
    EXPECT_EQ(bitmap.extent(), QRectF(0, 0, 4, 3));
    EXPECT_EQ(bitmap.transformed(QTransform::fromTranslate(0.5, -2)).extent(), QRectF(0.5, -2, 4, 3));
    EXPECT_EQ(bitmap.cropped(QRectF(1, 1, 10, 10)).extent(), QRectF(1, 1, 3, 2));
    EXPECT_TRUE(extent::isEmpty(bitmap.cropped(QRectF(5, 5, 1, 1)).extent()));
    EXPECT_TRUE(extent::isInfinite(bitmap.clampedToExtent().extent()));
    EXPECT_TRUE(extent::isInfinite(bitmap.tiled().transformed(QTransform().rotate(30)).extent()));
    EXPECT_TRUE(extent::isInfinite(Image::fromColour(Qt::red).extent()));
    EXPECT_EQ(Image::fromColour(Qt::red).cropped(QRectF(0, 0, 2, 2)).composited(bitmap).extent(), QRectF(0, 0, 4, 3));
    // A transform that collapses the image leaves nothing to draw.
    EXPECT_TRUE(extent::isEmpty(bitmap.transformed(QTransform::fromScale(0, 1)).extent()));
    EXPECT_TRUE(Image().extent().isNull());
    EXPECT_TRUE(Image::fromBitmap(QImage()).isNull());
}
