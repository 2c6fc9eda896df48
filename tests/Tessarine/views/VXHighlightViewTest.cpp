#include "ManualClockFixture.h"
#include "ViewEvents.h"

#include "Tessarine/views/VXHighlightView.h"
#include "Tessarine/views/VXImageButton.h"

#include "platform/animation/ShapeLayer.h"
#include "platform/animation/BasicAnimation.h"

using Tessarine::VXHighlightView;
using Phase = VXHighlightView::Phase;

namespace {

class HighlightViewTest : public ManualClockFixture {
protected:
    void SetUp() override
    {
        ManualClockFixture::SetUp();
        view.resize(200, 100);
    }
    QPainterPath path() const { return view.shapeLayer().path(); }

    VXHighlightView view;
};

TEST_F(HighlightViewTest, TheHoleIsTheCircleThroughTheRectanglesCorners)
{
    QPainterPath cover = view.coverPath(QRectF(10, 10, 60, 80));
    EXPECT_EQ(cover.boundingRect(), QRectF(-10, 0, 210, 100)) << "bounds plus the circle of radius 50 around (40, 50)";
    cover.setFillRule(Qt::OddEvenFill);
    EXPECT_FALSE(cover.contains(QPointF(40, 50))) << "inside the hole";
    EXPECT_FALSE(cover.contains(QPointF(40 + 49, 50)));
    EXPECT_TRUE(cover.contains(QPointF(40 + 51, 50)));
    EXPECT_TRUE(cover.contains(QPointF(190, 90)));
    EXPECT_EQ(view.shapeLayer().fillRule(), platform::animation::ShapeLayer::FillRule::EvenOdd);
}

TEST_F(HighlightViewTest, ClosingInStartsFromTheUndimmedBounds)
{
    // Hidden lasts no longer than its own transaction: what it leaves is where closing in starts.
    view.highlight(QRectF(10, 10, 60, 80));
    ASSERT_EQ(view.phase(), Phase::closingIn);
    const auto animation = std::dynamic_pointer_cast<const platform::animation::BasicAnimation>(
        view.shapeLayer().animation(QStringLiteral("path")));
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->fromValue().value<QPainterPath>(), view.coverPath(view.bounds()));
    EXPECT_DOUBLE_EQ(animation->duration(), 0.6);
}

TEST_F(HighlightViewTest, ASequenceClosesInHoldsAndOpensOutOnTheClock)
{
    view.highlight(QRectF(10, 10, 60, 80));
    advance(0);
    EXPECT_EQ(view.phase(), Phase::closingIn);
    EXPECT_TRUE(view.shapeLayer().animation(QStringLiteral("path")));
    EXPECT_EQ(path(), view.coverPath(QRectF(10, 10, 60, 80)));
    EXPECT_NEAR(view.shapeLayer().fillColor().alphaF(), 0.7, 1e-4);

    advance(0.65);
    EXPECT_EQ(view.phase(), Phase::staying);
    advance(1.4);
    EXPECT_EQ(view.phase(), Phase::staying);
    advance(0.15);
    EXPECT_EQ(view.phase(), Phase::fadingOut);
    EXPECT_EQ(path(), view.coverPath(view.bounds()));
    advance(0.35);
    EXPECT_EQ(view.phase(), Phase::none);
    EXPECT_TRUE(path().isEmpty());
    EXPECT_EQ(view.showRect(), QRectF());
}

TEST_F(HighlightViewTest, StepsOfAnOlderSequenceAreIgnored)
{
    view.highlight(QRectF(10, 10, 20, 20));
    advance(0);
    advance(0.65);
    ASSERT_EQ(view.phase(), Phase::staying);
    advance(1.0);
    view.highlight(QRectF(100, 20, 40, 40));
    advance(0);
    ASSERT_EQ(view.phase(), Phase::closingIn);
    advance(0.55);  // the first sequence's hold ends here
    EXPECT_EQ(view.phase(), Phase::closingIn);
    EXPECT_EQ(path(), view.coverPath(QRectF(100, 20, 40, 40)));

    advance(0.1);
    ASSERT_EQ(view.phase(), Phase::staying);
    view.stayingDone(QStringLiteral("2"));
    view.stayingDone(QVariant::fromValue(qint64(1)));
    EXPECT_EQ(view.phase(), Phase::staying) << "not a number, or another sequence's";
    view.stayingDone(QVariant::fromValue(view.currentId()));
    EXPECT_EQ(view.phase(), Phase::fadingOut);
}

}  // namespace

TEST(HighlightViewClicks, PressesPassThroughToTheViewBelowButSubviewsKeepTheirs)
{
    platform::appkit::View window;
    window.resize(200, 100);
    QStringList sent;
    window.setCommandHandler(QStringLiteral("below:"), [&](QObject *) { sent.append(QStringLiteral("below")); });
    window.setCommandHandler(QStringLiteral("inside:"), [&](QObject *) { sent.append(QStringLiteral("inside")); });
    auto *below = new Tessarine::VXImageButton(&window);
    below->setGeometry(0, 0, 100, 100);
    below->setTarget(&window);
    below->setAction(QStringLiteral("below:"));
    auto *overlay = new VXHighlightView(&window);
    overlay->setGeometry(0, 0, 200, 100);
    auto *inside = new Tessarine::VXImageButton(overlay);
    inside->setGeometry(150, 0, 50, 50);
    inside->setTarget(&window);
    inside->setAction(QStringLiteral("inside:"));
    window.show();

    ViewEvents::press(overlay, QPointF(20, 20));
    ViewEvents::release(overlay, QPointF(20, 20));
    ViewEvents::press(overlay, QPointF(160, 10));
    ViewEvents::release(overlay, QPointF(160, 10));
    ViewEvents::press(inside, QPointF(10, 10));
    ViewEvents::release(inside, QPointF(10, 10));
    EXPECT_EQ(sent, (QStringList{"below", "inside"}));
}
