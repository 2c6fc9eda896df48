/*
 * Checks the two shadow strips over the top and bottom edges of a scroll view: their place, their
 * fading, their stacking and their end. The strips are siblings of the scroll view, not children,
 * so they have to follow its frame and be raised explicitly. Scrolling sets each strip's alpha
 * from the content hidden beyond its edge, at once unless Shift alone is held, when the change is
 * animated.
 */
#include "library/browsers/VXShadowedScrollView.h"

#include "library/browsers/VXImageView.h"
#include "platform/controls/Animator.h"
#include "platform/controls/SlowMotion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A 200 x 100 scroll view at (10, 20) over a document 100 points taller than what is in sight.
class ShadowedScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 200);
        scrollView = new VXShadowedScrollView(&window);
        scrollView->setHasVerticalScroller(false);
        scrollView->setGeometry(10, 20, 200, 100);
        auto *document = new QWidget;
        document->resize(200, 200);
        scrollView->setDocumentView(document);
        window.show();
    }

    QWidget window;
    VXShadowedScrollView *scrollView = nullptr;
};

TEST_F(ShadowedScrollViewTest, StripsSitOnBothEdgesAndFadeWithTheContentBeyondThem)
{
    ASSERT_TRUE(scrollView->topShadow() && scrollView->bottomShadow());
    EXPECT_EQ(scrollView->topShadow()->parentWidget(), &window) << "siblings over the scroll view";
    EXPECT_EQ(scrollView->topShadow()->geometry(), QRect(10, 20, 200, 14));
    // The strip is 14 high and ends with the frame: 20 + 100 - 14 = 106.
    EXPECT_EQ(scrollView->bottomShadow()->geometry(), QRect(10, 106, 200, 14));

    struct Case {
        double scrolledDown;
        // With -1 the document's own height of 200 counts.
        double contentHeight;
        double top;
        double bottom;
    };
    // Alpha is the hidden length divided by 15, at most 1. Scrolled down by 90, 200 - 100 - 90 =
    // 10 points remain below, which gives 10/15; a content height of 110 at the top leaves the
    // same 10.
    for (const Case c : {Case{0, -1, 0, 1}, Case{90, -1, 1, 10.0 / 15}, Case{5, -1, 5.0 / 15, 1},
                         Case{0, 110, 0, 10.0 / 15}}) {
        SCOPED_TRACE(c.scrolledDown);
        scrollView->setContentHeight(c.contentHeight);
        // scrollBy() takes a distance, so the current position is subtracted from the wanted one.
        scrollView->scrollBy(QPointF(0, c.scrolledDown - scrollView->documentVisibleRect().y()));
        EXPECT_NEAR(scrollView->topShadow()->alphaValue(), c.top, 1e-9);
        EXPECT_NEAR(scrollView->bottomShadow()->alphaValue(), c.bottom, 1e-9);
    }

    scrollView->setGeometry(10, 20, 250, 150);
    EXPECT_EQ(scrollView->bottomShadow()->geometry(), QRect(10, 156, 250, 14)) << "the strips follow the frame";
}

TEST_F(ShadowedScrollViewTest, HidingAStripTakesItOutAndShowingItPutsItAboveTheSiblings)
{
    scrollView->setShowTopShadow(false);
    EXPECT_EQ(scrollView->topShadow()->parentWidget(), nullptr);
    // Created while the strip is out of the window, so it would lie above a strip put back at its
    // old place. The last child is the topmost one.
    auto *later = new QWidget(&window);
    scrollView->setShowTopShadow(true);
    EXPECT_EQ(window.children().last(), scrollView->topShadow());
    later->raise();
    scrollView->pushShadowsToFront();
    EXPECT_EQ(window.children().last(), scrollView->topShadow());
}

TEST_F(ShadowedScrollViewTest, ExactlyShiftSlowsTheFadeDown)
{
    using platform::controls::SlowMotion;
    struct Case {
        Qt::KeyboardModifiers held;
        bool slow;
    };
    double scrolled = 0;
    for (const Case c : {Case{Qt::ShiftModifier, true}, Case{Qt::ShiftModifier | Qt::ControlModifier, false},
                         Case{Qt::NoModifier, false}}) {
        SCOPED_TRACE(int(c.held));
        // The function refers to this pass's loop variable, so it is replaced in each pass and
        // removed after the loop.
        SlowMotion::setModifierSource([&] { return c.held; });
        // Alternates between 90 and 0, so each pass has a change of alpha to make.
        scrolled = scrolled == 0 ? 90 : 0;
        scrollView->scrollBy(QPointF(0, scrolled - scrollView->documentVisibleRect().y()));
        const double target = scrolled == 90 ? 1 : 0;
        // In the second pass the slow fade of the first has not been given time to finish; a
        // scroll without slow motion has to end it and set the target at once.
        EXPECT_EQ(platform::controls::Animator::isAnimating(scrollView->topShadow()), c.slow);
        if (!c.slow)
            EXPECT_DOUBLE_EQ(scrollView->topShadow()->alphaValue(), target);
        else
            EXPECT_NE(scrollView->topShadow()->alphaValue(), target) << "still on its way";
    }
    SlowMotion::setModifierSource({});
}

}  // namespace

namespace {

TEST(ShadowedScrollViewTeardown, TheSuperviewAndTheScrollViewMayGoInEitherOrder)
{
    for (const bool superviewFirst : {true, false}) {
        SCOPED_TRACE(superviewFirst);
        auto *window = new QWidget;
        auto *scrollView = new VXShadowedScrollView(window);
        // A hidden strip has no parent, so the window's destructor does not reach it as a child.
        scrollView->setShowBottomShadow(false);
        QPointer<VXImageView> top = scrollView->topShadow();
        // Deleting the scroll view first takes it out of the window's children, so the window does
        // not delete it again.
        if (!superviewFirst)
            delete scrollView;
        delete window;
        QCoreApplication::processEvents();
        // processEvents() does not carry out deleteLater() requests made outside an event loop, so
        // they are delivered explicitly before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(top.isNull());
    }
}

}  // namespace
