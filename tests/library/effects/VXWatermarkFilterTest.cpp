/*
 * Checks how a watermark is sized, placed and blended over a background. The first three tests
 * call single steps: a size and its limits become a fraction, a rectangle gets its missing side,
 * and two rectangles are mixed by the fraction and anchored. The last two drive a whole filter
 * through its named values and read the placed stamp and the final output. Order matters there,
 * because a placement once read is kept and a change of gravity alone does not renew it.
 */
#include "library/compositing/VXWatermarkFilter.h"

#include "FilterRendering.h"

#include <gtest/gtest.h>

using platform::imaging::Image;

namespace {

// A zero side makes Qt return a null image, on which fill() does nothing, so this also supplies
// the empty cases of the last test.
QImage watermarkOf(int width, int height)
{
    QImage watermark(width, height, QImage::Format_ARGB32);
    watermark.fill(QColor(255, 255, 255, 255));
    return watermark;
}

}  // namespace

TEST(VXWatermarkFilter, InterpolatesBetweenTheSmallAndLargeRectangles)
{
    struct Case {
        const char *what;
        double size, minSize, maxSize, t;
    };
    // Sizes beyond the limits are clamped to 0 or 1; between them, 1000 gives (1000 - 500) / (1500
    // - 500) = 0.5. Equal limits must not divide by zero: the expected values are those of a range
    // one unit wide, so 800.5 gives 0.5.
    const Case cases[] = {
        {"midway", 1000, 500, 1500, 0.5},
        {"smaller than minSize", 300, 500, 1500, 0},
        {"larger than maxSize", 4000, 500, 1500, 1},
        {"equal sizes, at the size", 800, 800, 800, 0},
        {"equal sizes, one beyond", 801, 800, 800, 1},
        {"equal sizes, half beyond", 800.5, 800, 800, 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(VXWatermarkFilter::interpolation(c.size, c.minSize, c.maxSize), c.t);
    }
}

TEST(VXWatermarkFilter, CompletesRectanglesFromTheWatermarksAspect)
{
    // The aspect is 2:1, so a height of 50 needs a width of 100. With both sides given the
    // rectangle stays as it is, even at 4:1.
    const QSizeF watermark(200, 100);
    EXPECT_EQ(VXWatermarkFilter::completed(QRectF(20, 20, 0, 50), watermark), QRectF(20, 20, 100, 50));
    EXPECT_EQ(VXWatermarkFilter::completed(QRectF(20, 20, 120, 0), watermark), QRectF(20, 20, 120, 60));
    EXPECT_EQ(VXWatermarkFilter::completed(QRectF(20, 20, 120, 30), watermark), QRectF(20, 20, 120, 30));
}

TEST(VXWatermarkFilter, GravityAnchorsTheStamp)
{
    // gravity is a set of bits: 8 and 16 pull to the low and high x edge, 4 and 2 to the low and
    // high y edge. An axis without a bit is centred, as in (1000 - 100) / 2 = 450. A high edge
    // gives 1000 - 100 - 20 = 880. With all four set, the low edges win.
    struct Case {
        int gravity;
        QPointF origin;
    };
    // A 100 x 50 stamp with margins (20, 20) on a 1000 x 800 background.
    const Case cases[] = {
        {0, {450, 375}},  {2, {450, 730}},  {4, {450, 20}},   {8, {20, 375}},   {16, {880, 375}},
        {10, {20, 730}}, {12, {20, 20}},   {18, {880, 730}}, {20, {880, 20}},  {8 | 16 | 4 | 2, {20, 20}},
    };
    const QRectF rect(20, 20, 100, 50);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gravity);
        EXPECT_EQ(VXWatermarkFilter::stampRect(QSizeF(1000, 800), QSizeF(200, 100), 0, rect, QRectF(40, 40, 300, 150), c.gravity),
                  QRectF(c.origin, QSizeF(100, 50)));
    }
    // Midway, size and margins are both halfway.
    EXPECT_EQ(VXWatermarkFilter::stampRect(QSizeF(1000, 800), QSizeF(200, 100), 0.5, rect, QRectF(40, 40, 300, 150), 12),
              QRectF(30, 30, 200, 100));
}

TEST(VXWatermarkFilter, StampsTheBackgroundAndKeepsThePlacementUntilItChanges)
{
    VXWatermarkFilter filter;
    const Image background = Image::fromColour(QColor(0, 0, 0)).cropped(QRectF(0, 0, 1000, 800));
    filter.setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    filter.setValue(QStringLiteral("watermark"), QVariant::fromValue(watermarkOf(200, 100)));
    filter.setValue(QStringLiteral("opacity"), 1.0);
    filter.setValue(QStringLiteral("blendName"), QStringLiteral("sourceOver"));
    // Both rectangles are equal, so the stamp is 100 x 50 whatever the background's size.
    filter.setAdjustment(QRectF(20, 20, 100, 50), QSizeF(4000, 4000), QRectF(20, 20, 100, 50), QSizeF(100, 100));
    filter.setValue(QStringLiteral("gravity"), 20);
    EXPECT_DOUBLE_EQ(filter.value(QStringLiteral("minSize")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(filter.value(QStringLiteral("opacity")).toDouble(), 1.0);
    // Gravity 20 is 16 | 4, so x = 1000 - 100 - 20 = 880 and y = 20.
    ASSERT_EQ(filter.cachedImage().extent(), QRectF(880, 20, 100, 50));
    const Image output = filter.outputImage();
    ASSERT_EQ(output.extent(), QRectF(0, 0, 1000, 800));
    // The window starts 10 before the stamp on both axes, so (60, 35) is the middle of the stamp
    // and (5, 5) is bare background.
    const QImage stamped = filtertest::renderWorking(output, QRectF(870, 10, 120, 70));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(stamped, 60, 35), QVector4D(1, 1, 1, 1)));
    EXPECT_TRUE(filtertest::nearVector(filtertest::pixelOf(stamped, 5, 5), QVector4D(0, 0, 0, 1)));

    // Gravity alone does not move the cached stamp; a new background does.
    filter.setValue(QStringLiteral("gravity"), 12);
    EXPECT_EQ(filter.cachedImage().extent(), QRectF(880, 20, 100, 50));
    // Setting the very same image again is enough to renew the placement.
    filter.setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    EXPECT_EQ(filter.cachedImage().extent(), QRectF(20, 20, 100, 50));
}

TEST(VXWatermarkFilter, MissingOrEmptyWatermarkGivesNothing)
{
    struct Case {
        const char *what;
        QImage watermark;
    };
    const Case cases[] = {{"none", QImage()}, {"no width", watermarkOf(0, 10)}, {"no height", watermarkOf(10, 0)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VXWatermarkFilter filter;
        filter.setValue(QStringLiteral("inputBackgroundImage"),
                        QVariant::fromValue(Image::fromColour(Qt::black).cropped(QRectF(0, 0, 100, 100))));
        filter.setValue(QStringLiteral("watermark"), QVariant::fromValue(c.watermark));
        // With empty rectangles and no watermark there is neither a size nor an aspect to work one
        // out from.
        filter.setValue(QStringLiteral("minRect"), QRectF(0, 0, 0, 0));
        filter.setValue(QStringLiteral("maxRect"), QRectF(0, 0, 0, 0));
        EXPECT_TRUE(filter.cachedImage().isNull());
        EXPECT_TRUE(filter.outputImage().isNull());
    }
}
