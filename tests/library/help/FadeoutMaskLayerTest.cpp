/*
 * Tests a layer whose opacity rises from 0 at its top edge and falls back to 0 at its bottom edge,
 * over a fade length set for each side. The profile itself is checked first through alphaAt; the
 * gradient stops are then compared with alphaAt, and rendered pixels with values worked out from
 * the same profile.
 */
#include "library/help/VXFadeoutMaskLayer.h"

#include "platform/animation/LayerRenderer.h"
#include "platform/animation/Transaction.h"

#include <gtest/gtest.h>

#include <QImage>

TEST(FadeoutMaskLayer, AlphaAlongTheHeight)
{
    // The result is the lower of the two fades, and at most 1. With height 40 and fades of 30, y =
    // 10 gives 10/30 from the top and 30/30 from the bottom, so 1/3; at y = 20 both give 20/30.
    const struct {
        double y, height, top, bottom, alpha;
    } cases[] = {
        {0, 300, 30, 30, 0},     {15, 300, 30, 30, 0.5}, {30, 300, 30, 30, 1}, {150, 300, 30, 30, 1},
        {270, 300, 30, 30, 1},   {285, 300, 30, 30, 0.5}, {300, 300, 30, 30, 0},
        {0, 300, 0, 0, 1},       {300, 300, 0, 0, 1},    // no fades: opaque everywhere
        {10, 40, 30, 30, 1.0 / 3}, {20, 40, 30, 30, 20.0 / 30},  // overlapping fades meet below 1
        {0, 0, 30, 30, 0},       {0, 0, 0, 0, 1},        // a zero height stays defined
    };
    for (const auto &entry : cases) {
        EXPECT_NEAR(VXFadeoutMaskLayer::alphaAt(entry.y, entry.height, entry.top, entry.bottom), entry.alpha, 1e-9)
            << entry.y << " of " << entry.height << " fades " << entry.top << "/" << entry.bottom;
    }
}

// The gradient form (for widgets' opacity masks) follows the same profile all along the height,
// overlapping and missing fades included.
TEST(FadeoutMaskLayer, GradientStopsFollowTheAlphaProfile)
{
    // Stops are needed only where the profile bends. Fades of 30 and 10 in a height of 40 meet at
    // 30, giving 0, 30 and 40; two fades of 30 overlap and need five.
    const struct {
        double height, top, bottom;
        int stopCount;
    } cases[] = {
        {300, 30, 30, 4}, {300, 0, 0, 2}, {300, 0, 30, 3}, {40, 30, 30, 5}, {40, 30, 10, 3}, {0, 30, 30, 1},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.height << " fades " << entry.top << "/" << entry.bottom);
        const QGradientStops stops = VXFadeoutMaskLayer::gradientStops(entry.height, entry.top, entry.bottom);
        ASSERT_EQ(stops.size(), entry.stopCount);
        EXPECT_EQ(stops.first().first, 0.0);
        for (const QGradientStop &stop : stops)
            EXPECT_EQ(stop.second.rgb() & 0xffffff, 0u);
        // Skipped for a zero height, which has a single stop and so no interval to interpolate in.
        for (int step = 0; step <= 20 && entry.height > 0; ++step) {
            const double y = entry.height * step / 20;
            const double location = y / entry.height;
            // Finds the interval around the location; ending at the last stop keeps both
            // neighbours valid.
            qsizetype after = 1;
            while (after < stops.size() - 1 && stops[after].first < location)
                ++after;
            const QGradientStop &a = stops[after - 1], &b = stops[after];
            const double between = a.second.alphaF() +
                (b.second.alphaF() - a.second.alphaF()) * (location - a.first) / (b.first - a.first);
            EXPECT_NEAR(between, VXFadeoutMaskLayer::alphaAt(y, entry.height, entry.top, entry.bottom), 1e-4)
                << "at " << y;
        }
    }
}

TEST(FadeoutMaskLayer, DrawsTheFadesAndRedrawsWhenResized)
{
    auto mask = std::make_shared<VXFadeoutMaskLayer>();
    mask->setTopFadeout(30);
    mask->setBottomFadeout(30);
    EXPECT_EQ(mask->topFadeout(), 30);
    mask->setBounds(QRectF(0, 0, 10, 300));
    QImage drawn = platform::animation::LayerRenderer::renderToImage(*mask).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.height(), 300);
    EXPECT_LE(drawn.pixelColor(5, 0).alpha(), 5);
    // Row 15 is sampled at 15.5, and 15.5/30*255 is about 132.
    EXPECT_NEAR(drawn.pixelColor(5, 15).alpha(), 132, 4);  // half way, sampled mid-row
    EXPECT_EQ(drawn.pixelColor(5, 30).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(5, 269).alpha(), 255);
    EXPECT_LE(drawn.pixelColor(5, 299).alpha(), 5);

    // Taller (at once, not animated): the fades keep their thirty points.
    platform::animation::Transaction::begin();
    // Set inside the transaction and before the new bounds, so that it applies to them.
    platform::animation::Transaction::setDisableActions(true);
    mask->setBounds(QRectF(0, 0, 10, 600));
    platform::animation::Transaction::commit();
    drawn = platform::animation::LayerRenderer::renderToImage(*mask).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.height(), 600);
    EXPECT_EQ(drawn.pixelColor(5, 30).alpha(), 255);
    EXPECT_EQ(drawn.pixelColor(5, 569).alpha(), 255);
    // Row 585 is sampled at 585.5, which is 14.5 from the bottom: 14.5/30*255 is about 123.
    EXPECT_NEAR(drawn.pixelColor(5, 585).alpha(), 123, 4);
}
