/*
 * Checks how one view fits a canvas of fixed ratio into its parent, and how another posts a
 * notification on clicks and paints shadows for its subviews. The layout tests resize the parent
 * and read back the frames of the container and its child. The click test listens on the shared
 * notification centre with a bare QObject as sender, and the shadow test paints into an image and
 * compares grey levels.
 */
#include "application/scene/LMAspectRatioView.h"
#include "application/scene/LMShadowView.h"

#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using platform::foundation::NotificationCenter;

TEST(AspectRatioViewTest, KeepsTheCanvasAtItsRatioCentredWithinMarginAndMaximum)
{
    // The frames imply a 20-point margin and a 2000-point limit per side. For 1000 x 700 at 1.5,
    // the 960 x 660 left gives 960 x 640, centred at y = (700 - 640) / 2 = 30. For 3000 x 2500 at
    // 2.0, the limit gives 2000 x 1000 at (500, 750).
    const struct {
        QSize area;
        double ratio;
        QRect frame;
    } cases[] = {
        {{1000, 700}, 1.5, {20, 30, 960, 640}},
        {{1000, 700}, 0.5, {335, 20, 330, 660}},
        {{3000, 2500}, 1.0, {500, 250, 2000, 2000}},
        {{3000, 2500}, 2.0, {500, 750, 2000, 1000}},
    };
    for (const auto &c : cases) {
        QWidget area;
        area.resize(c.area);
        auto *container = new LMAspectRatioView(&area);
        auto *canvas = new QWidget(container);
        container->setAspectRatio(c.ratio);
        EXPECT_EQ(container->geometry(), c.frame) << c.ratio << " in " << c.area.width();
        // The canvas is never sized here, so the container must make it fill its own bounds.
        EXPECT_EQ(canvas->geometry(), QRect(QPoint(), c.frame.size()));
    }
}

TEST(AspectRatioViewTest, FollowsTheSuperviewAndLeavesAFrameAloneWithoutARatio)
{
    QWidget area;
    area.resize(1000, 700);
    auto *container = new LMAspectRatioView(&area);
    area.show();  // a hidden widget hears of its resizes only when shown
    container->setFrame({1, 2, 30, 40});
    area.resize(500, 500);
    EXPECT_EQ(container->geometry(), QRect(1, 2, 30, 40)) << "no ratio yet";

    container->setAspectRatio(1.5);
    auto *canvas = new QWidget(container);
    area.resize(1000, 700);
    EXPECT_EQ(container->geometry(), QRect(20, 30, 960, 640));
    EXPECT_EQ(canvas->size(), QSize(960, 640));
    // Margins of 20 on both sides leave 30 - 40 = -10, so no frame can be worked out.
    area.resize(30, 30);
    EXPECT_EQ(container->geometry(), QRect(20, 30, 960, 640)) << "an area inside the margins keeps the last frame";
}

TEST(AspectRatioViewTest, FillsItsAreaWithTheBackgroundColour)
{
    QWidget area;
    area.resize(200, 100);
    auto *container = new LMAspectRatioView(&area);
    container->setBackgroundColor(QColor(10, 200, 30));
    container->setAspectRatio(1.0);
    const QImage image = container->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The centre comes from the image's own size, since a grab may hold more than one pixel per
    // point.
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), QColor(10, 200, 30));
}

TEST(ShadowViewTest, ASingleClickAsksForNoSelectionAndADoubleClickDoesNot)
{
    QObject theme;
    LMShadowView backdrop;
    backdrop.resize(300, 200);
    backdrop.setContext(&theme);
    backdrop.show();

    int posts = 0;
    bool withoutDetails = false;
    // The block writes to locals by reference, so the token is kept to remove it before they go
    // out of scope.
    auto token = NotificationCenter::defaultCenter().addObserver(
        LMShadowView::selectionChangedNotification, &theme,
        [&](const platform::foundation::Notification &note) {
            ++posts;
            withoutDetails = note.userInfo().isEmpty();
        });

    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(withoutDetails);

    // The second click of a pair counts two and asks nothing; only its first click posted.
    QTest::mouseClick(&backdrop, Qt::LeftButton, {}, QPoint(150, 50), 1000);
    // Same point and only 10 ms later, so that it pairs with the click before it.
    QTest::mousePress(&backdrop, Qt::LeftButton, {}, QPoint(150, 50), 10);
    QTest::mouseRelease(&backdrop, Qt::LeftButton, {}, QPoint(150, 50), 10);
    EXPECT_EQ(posts, 2);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST(ShadowViewTest, OpaqueSubviewsCastASoftShadowAndOthersNone)
{
    LMShadowView backdrop;
    backdrop.resize(300, 200);
    backdrop.setAutoFillBackground(true);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(palette);
    auto *opaque = new QWidget(&backdrop);
    opaque->setGeometry(40, 40, 60, 60);
    // This attribute is what sets the two subviews apart, apart from their place.
    opaque->setAttribute(Qt::WA_OpaquePaintEvent);
    auto *clear = new QWidget(&backdrop);
    clear->setGeometry(200, 40, 60, 60);

    QImage image(backdrop.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        backdrop.drawRect(painter, QRectF(backdrop.rect()));
    }
    // Row 70 crosses both subviews at mid-height. Column 36 lies 4 pixels left of the opaque one,
    // column 10 lies 30 away, and column 196 is 4 left of the other.
    const int nearOpaque = qGray(image.pixel(36, 70));
    const int farOpaque = qGray(image.pixel(10, 70));
    const int nearClear = qGray(image.pixel(196, 70));
    EXPECT_LT(nearOpaque, 250) << "a shadow just outside the opaque subview";
    EXPECT_GT(nearOpaque, 0) << "soft, not solid";
    EXPECT_GT(farOpaque, nearOpaque) << "fading outwards";
    EXPECT_EQ(nearClear, 255);
}
