/*
 * Tests a view that fades its overlay in on a mouse move or click and out again after a delay. The
 * fixture installs a manual clock, so wait() decides how much time passes while the event loop
 * moves the fades along. Mouse events go directly to the view's handlers. A separate drawing test
 * checks the view's black ground.
 */
#include "library/views/VXHoverSupportView.h"

#include "platform/animation/Layer.h"
#include "platform/foundation/Clock.h"
#include "support/MouseEvents.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using platform::appkit::Event;
using platform::appkit::View;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

// Makes the two mouse handlers public so that the tests can call them without a real pointer.
class OpenHoverView : public VXHoverSupportView {
public:
    using VXHoverSupportView::mouseMoved;
    using VXHoverSupportView::mouseUp;
};

// A shown 200 x 100 view with a 200 x 30 overlay along its top, starting hidden.
class HoverSupportViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before the view is shown or fades anything, so times are measured on the
        // manual clock from the start.
        Clock::setCurrent(&clock);
        view.setGeometry(0, 0, 200, 100);
        overlay = new View(&view);
        overlay->setGeometry(0, 0, 200, 30);
        overlay->setAlphaValue(0);
        view.setHoverView(overlay);
        view.show();
    }
    // The clock is a member of the fixture and dies with it, so it must not stay installed as the
    // current one.
    void TearDown() override { Clock::setCurrent(nullptr); }

    void wait(double seconds)
    {
        // In steps, as the fade moves once per pass of the loop.
        for (double passed = 0; passed < seconds; passed += 0.05) {
            // The time moves first so that the pass of the loop sees it. Adding up 0.05 can round
            // low and cause one step more, so the waits keep a margin around the limits they test.
            clock.advance(0.05);
            QCoreApplication::processEvents();
        }
    }

    ManualClock clock{100};
    OpenHoverView view;
    View *overlay = nullptr;
};

TEST_F(HoverSupportViewTest, MovingShowsTheOverlayAndLeavingItHidesItThreeSecondsLater)
{
    view.mouseMoved(mouseEventAt(50, 80));
    wait(0.4);
    EXPECT_DOUBLE_EQ(overlay->alphaValue(), 1.0) << "shown in 0.3 s";
    EXPECT_TRUE(view.hideIsPending()) << "the pointer is off the overlay";

    view.mouseMoved(mouseEventAt(50, 10));
    EXPECT_FALSE(view.hideIsPending()) << "over the overlay it stays";
    view.mouseMoved(mouseEventAt(50, 80));
    // Still short of the 3 s delay. With the next 0.9 the total is 3.8, past the delay and the
    // fade: 3 + 0.7 = 3.7.
    wait(2.9);
    EXPECT_DOUBLE_EQ(overlay->alphaValue(), 1.0);
    wait(0.9);
    EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.0) << "hidden 3 s after, in 0.7 s";
}

TEST_F(HoverSupportViewTest, AClickShowsTheOverlayForTenSecondsAndASecondClickHidesIt)
{
    struct Case {
        bool onlyClicks;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.onlyClicks);
        view.setOnlyClicks(c.onlyClicks);
        view.mouseMoved(mouseEventAt(50, 80));
        wait(0.4);
        EXPECT_DOUBLE_EQ(overlay->alphaValue(), c.onlyClicks ? 0.0 : 1.0);
        // The wait outlasts the 0.7 s fade, so the click checks begin with a hidden overlay in
        // both modes.
        view.hideHover();
        wait(0.8);

        // The third argument is the click count. The wait would be long enough for the 0.3 s fade
        // in if the click counted.
        view.mouseUp(mouseEventAt(50, 80, 2));
        wait(0.4);
        EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.0) << "double clicks are ignored";

        view.mouseUp(mouseEventAt(50, 80));
        // Just under 10 s; the 1.3 after it makes 10.8, past 10 + 0.7.
        wait(9.5);
        EXPECT_DOUBLE_EQ(overlay->alphaValue(), 1.0);
        wait(1.3);
        EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.0) << "hidden 10 s after the click";

        view.mouseUp(mouseEventAt(50, 80));
        wait(0.4);
        view.mouseUp(mouseEventAt(50, 80));
        // The second click also drops the hide that the first one had scheduled.
        EXPECT_FALSE(view.hideIsPending());
        wait(0.8);
        EXPECT_DOUBLE_EQ(overlay->alphaValue(), 0.0) << "a click on the shown overlay hides it";
    }
}

TEST_F(HoverSupportViewTest, HitsGoToTheOverlayWhereItAnswersElseToTheView)
{
    EXPECT_EQ(view.hitTest(QPointF(50, 80)), &view);
    EXPECT_EQ(view.hitTest(QPointF(50, 10)), overlay);
    // Lies beyond the view's width of 200, so neither view answers.
    EXPECT_EQ(view.hitTest(QPointF(250, 10)), nullptr);
}

}  // namespace

namespace {

TEST(HoverSupportViewDrawing, TheViewIsBlackUnderItsOverlay)
{
    VXHoverSupportView view;
    view.resize(100, 60);
    auto *overlay = new platform::appkit::View(&view);
    overlay->setGeometry(0, 0, 100, 20);
    overlay->layer().setBackgroundColor(Qt::white);
    view.setHoverView(overlay);
    const QImage image = view.grab().toImage();
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::white)) << "the overlay is drawn over the view";
}

}  // namespace
