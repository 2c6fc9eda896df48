/*
 * Tests the drop badge, a view with a button in its middle that is laid over a holder. The tests
 * cover how the button is scaled and centred for a badge size, which presses the button keeps and
 * which go on to the view below, when the subtitle box is drawn, and the single shared badge. Most
 * build a badge with a natural button size of 200 by 150, and the expected numbers follow from
 * that.
 */
#include "application/scene/LMDropView.h"

#include "library/controls/VXButton.h"
#include "platform/appkit/Event.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A holder stand-in that counts the presses reaching it.
class PressCountingView : public platform::appkit::View {
public:
    using View::View;
    void mouseDown(const platform::appkit::Event &) override { ++presses; }
    int presses = 0;
};

}  // namespace

TEST(DropViewTest, TheButtonKeepsItsProportionsWithinHalfTheBadgeCentred)
{
    // The scale is the largest that fits the button into half the badge, and at most 1. For 300 by
    // 200 the half is 150 by 100, so the smaller of 150/200 and 100/150 gives 2/3 and a button of
    // 133.3 by 100, starting at (300 - 133.3) / 2 = 83.3.
    const struct {
        QSizeF badge;
        QRectF button;
        double scale;
    } cases[] = {
        {{600, 400}, {200, 125, 200, 150}, 1.0},
        {{300, 200}, {83.3, 50, 133.3, 100}, 2.0 / 3.0},
        {{100, 400}, {25, 181.25, 50, 37.5}, 0.25},
    };
    for (const auto &c : cases) {
        LMDropView badge(QRectF(QPointF(), c.badge), QSizeF(200, 150));
        EXPECT_NEAR(badge.scale(), c.scale, 1e-3) << c.badge.width();
        // Widget geometry is in whole pixels, hence the tolerance of one for sizes such as 133.3
        // or 37.5.
        const QRectF frame = QRectF(badge.button()->geometry());
        EXPECT_NEAR(frame.width(), c.button.width(), 1.0) << c.badge.width();
        EXPECT_NEAR(frame.height(), c.button.height(), 1.0) << c.badge.width();
        EXPECT_NEAR(frame.center().x(), c.badge.width() / 2, 1.0);
        EXPECT_NEAR(frame.center().y(), c.badge.height() / 2, 1.0);
    }
}

TEST(DropViewTest, PressesBesideTheButtonReachTheHolderBelow)
{
    PressCountingView holder;
    holder.resize(600, 400);
    // The badge is a child of the holder, which deletes it.
    auto *badge = new LMDropView(QRectF(0, 0, 600, 400), QSizeF(200, 150), &holder);
    QObject target;
    badge->setTarget(&target);
    EXPECT_EQ(badge->target(), &target);
    holder.show();

    // The press is sent to the badge itself, so the holder can count it only if the badge lets it
    // through.
    QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseRelease(badge, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(holder.presses, 1) << "beside the button";
    QTest::mousePress(badge, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseRelease(badge, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(holder.presses, 1) << "the button keeps its own press";
    EXPECT_EQ(badge->hitTest(QPointF(300, 200)), badge->button());
    EXPECT_EQ(badge->hitTest(QPointF(30, 30)), nullptr);
}

TEST(DropViewTest, ABoxShowsUnderTheButtonOnlyWithASubtitle)
{
    LMDropView badge(QRectF(0, 0, 600, 400), QSizeF(200, 150));
    EXPECT_TRUE(badge.subTitleBox().isEmpty());

    auto render = [&] {
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(200, 200, 200));
        QPainter painter(&image);
        badge.drawRect(painter, QRectF(0, 0, 600, 400));
        return image;
    };
    const QImage without = render();
    badge.setSubTitle(QStringLiteral("Background"));
    const QRectF box = badge.subTitleBox();
    ASSERT_FALSE(box.isEmpty());
    // The button is 150 high and centred in 400, so it ends at 125 + 150 = 275.
    EXPECT_NEAR(box.top(), 275 + 5, 1.0) << "5 below the button";
    EXPECT_NEAR(box.height(), 30, 1e-9);
    EXPECT_NEAR(box.center().x(), 300, 1.0);
    EXPECT_GE(box.width(), 190 - 1e-9) << "at least the button less 10";
    const QImage with = render();
    // Inside the box, clear of its text, the grey is darkened by the box's black at 0.6.
    const QPoint inside = box.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(without.pixelColor(inside), QColor(200, 200, 200));
    // Black at 0.6 leaves 0.4 of the grey: 200 * 0.4 = 80.
    EXPECT_NEAR(with.pixelColor(inside).red(), 80, 6);
    // The box is 30 high, so 60 pixels further down lies well outside it.
    EXPECT_EQ(with.pixelColor(inside.x(), inside.y() + 60), QColor(200, 200, 200)) << "nothing below the box";
}

TEST(DropViewTest, TheSharedBadgeIsOneAndStartsAtAHundredSquare)
{
    // A holder of an earlier test may have framed the badge: begin before any holder asked for it.
    delete LMDropView::sharedDropView();
    LMDropView *shared = LMDropView::sharedDropView();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, LMDropView::sharedDropView());
    EXPECT_EQ(shared->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(shared->button()->name(), QStringLiteral("DropButton"));
    EXPECT_EQ(shared->buttonSize(), QSizeF(200, 150)) << "the natural size of the image DropButton";
}
