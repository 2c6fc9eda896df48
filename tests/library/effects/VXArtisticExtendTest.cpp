/*
 * Checks how VXArtisticExtend lays a picture over a background: the output takes the background's
 * size, the picture lies centred and unscaled in it, and the border around it is filled. The two
 * static geometry functions are tested by numbers alone. The other tests build a filter with
 * extendOf() and look at the extent or the rendered pixels of outputImage(), which needs both
 * images to be set.
 */
#include "library/compositing/VXArtisticExtend.h"

#include "FilterRendering.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::imaging::Image;

using filtertest::solid;

namespace {

// A null image leaves its input unset, which is how NeedsBothImages gets a filter with one input
// missing.
std::shared_ptr<VXArtisticExtend> extendOf(const Image &picture, const Image &background, const QVariantMap &inputs = {})
{
    auto filter = std::make_shared<VXArtisticExtend>();
    if (!picture.isNull())
        filter->setValue(QStringLiteral("inputImage"), QVariant::fromValue(picture));
    if (!background.isNull())
        filter->setValue(QStringLiteral("inputBackgroundImage"), QVariant::fromValue(background));
    for (auto entry = inputs.cbegin(); entry != inputs.cend(); ++entry)
        filter->setValue(entry.key(), entry.value());
    return filter;
}

}  // namespace

TEST(VXArtisticExtend, SizeFactorAndRimFollowTheCanvas)
{
    struct Case {
        QSizeF canvas, picture;
        double sizeFactor;
        QRectF rim;
    };
    // The factors equal the square root of the canvas area over 1000, with 0.5 as the least: 1920
    // by 1080 gives 1440, so 1.44, while 600 by 400 gives 0.49 and is raised. The rims are the
    // centred picture widened by about four times the factor on each side: (1920 - 1200) / 2 =
    // 360, less 5.76, goes out to 354. A picture wider than its canvas gets a negative left edge.
    const Case cases[] = {
        {{1920, 1080}, {1200, 800}, 1.44, {354, 134, 1212, 812}},
        {{600, 400}, {300, 200}, 0.5, {148, 98, 304, 204}},
        {{2000, 2000}, {1000, 1000}, 2, {492, 492, 1016, 1016}},
        {{400, 300}, {800, 200}, 0.5, {-202, 48, 804, 204}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.canvas.width());
        EXPECT_NEAR(VXArtisticExtend::sizeFactor(c.canvas), c.sizeFactor, 1e-9);
        EXPECT_EQ(VXArtisticExtend::rimRect(c.canvas, c.picture), c.rim);
    }
}

// The export's case, and a small screen with the background turned and smeared: the output is
// exactly the screen, the picture's pixels sit unchanged in the middle and the border is filled.
TEST(VXArtisticExtend, KeepsThePictureSharpInTheMiddleOfTheScreen)
{
    struct Case {
        QSize screen, picture;
        bool rotate;
    };
    const Case cases[] = {{{1920, 1080}, {1200, 800}, false}, {{600, 400}, {300, 240}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen.width());
        // Red grows with the column and blue with the row, so a picture drawn mirrored or well out
        // of place fails; both stay below 1 even at 1200 by 800.
        const auto pixel = [](int column, int row) { return QVector4D(0.2f + 0.0005f * column, 0.6f, 0.1f + 0.0008f * row, 1); };
        const Image picture = filtertest::workingImage(c.picture.width(), c.picture.height(), pixel);
        const Image background = solid(QRectF(QPointF(0, 0), c.screen), QColor(40, 90, 200));
        const auto filter = extendOf(picture, background, {{"rotate", c.rotate}, {"motionBlur", c.rotate}});
        const Image output = filter->outputImage();
        ASSERT_EQ(output.extent(), QRectF(QPointF(0, 0), c.screen));
        const QPointF at((c.screen.width() - c.picture.width()) / 2.0, (c.screen.height() - c.picture.height()) / 2.0);
        const QImage middle = filtertest::renderWorking(output, QRectF(at, c.picture));
        for (int row = 0; row < c.picture.height(); row += 37)
            for (int column = 0; column < c.picture.width(); column += 41)
                ASSERT_TRUE(filtertest::nearVector(filtertest::pixelOf(middle, column, row), pixel(column, row), 2e-3f)) << column << "," << row;
        const QImage corner = filtertest::renderWorking(output, QRectF(0, 0, 1, 1));
        EXPECT_GT(filtertest::pixelOf(corner, 0, 0).w(), 0.99f);
    }
}

TEST(VXArtisticExtend, MovesOriginsOfAUnitOrMoreToZero)
{
    struct Case {
        QPointF origin;
        QPointF stored;
    };
    // The sum of the two coordinates' sizes decides, not the distance: 0.4 + 0.5 = 0.9 stays,
    // while 0.6 + 0.5 = 1.1 is moved although that point is only 0.78 from zero. The output starts
    // at zero in either case.
    const Case cases[] = {{{0.4, 0.5}, {0.4, 0.5}}, {{0.6, 0.5}, {0, 0}}, {{-30, 12}, {0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.origin.x());
        const auto filter = extendOf(solid(QRectF(c.origin, QSizeF(40, 30)), Qt::red), solid(QRectF(c.origin, QSizeF(80, 60)), Qt::blue));
        EXPECT_EQ(filter->outputImage().extent(), QRectF(0, 0, 80, 60));
        EXPECT_EQ(filter->value(QStringLiteral("inputImage")).value<Image>().extent().topLeft(), c.stored);
        EXPECT_EQ(filter->value(QStringLiteral("inputBackgroundImage")).value<Image>().extent().topLeft(), c.stored);
    }
}

TEST(VXArtisticExtend, NeedsBothImages)
{
    const Image some = solid(QRectF(0, 0, 10, 10), Qt::red);
    EXPECT_TRUE(extendOf(some, Image())->outputImage().isNull());
    EXPECT_TRUE(extendOf(Image(), some)->outputImage().isNull());
    // A picture larger than the screen is still centred and cut to the screen.
    EXPECT_EQ(extendOf(solid(QRectF(0, 0, 800, 200), Qt::red), solid(QRectF(0, 0, 400, 300), Qt::blue))->outputImage().extent(),
              QRectF(0, 0, 400, 300));
}
