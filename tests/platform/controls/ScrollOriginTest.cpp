// A scroll view's origin stays inside its document and the document stands where the origin
// says, whatever moves it: a rectangle brought into sight, the document shrinking, the view
// growing, each while the document's owner goes on setting its whole frame with the place it had
// before (as a list does at every step of an animation of its height).
#include "AnimationClock.h"

#include "platform/appkit/View.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::controls::ClipView;
using platform::controls::ScrollView;

namespace {

// A window showing 200 points of the height of a document 1000 points high, its scroller beside.
class ScrollOriginTest : public ::testing::Test {
protected:
    QWidget window;
    ScrollView *scroll = new ScrollView(&window);
    QWidget *document = new platform::appkit::View;

    ScrollOriginTest()
    {
        window.resize(300, 600);
        scroll->setDocumentView(document);
    }
    ClipView *clip() const { return scroll->contentView(); }
    // Whether the rectangle of the document lies within the part the clip view shows.
    bool inSight(const QRectF &inDocument) const
    {
        const QRectF shown(QPointF(document->mapTo(clip(), inDocument.topLeft().toPoint())), inDocument.size());
        return QRectF(clip()->rect()).contains(shown);
    }
};

}  // namespace

TEST_F(ScrollOriginTest, TheOriginStaysInsideTheDocumentAndTheDocumentStandsAtIt)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto reveal = [this](QRectF rect) { return [this, rect] { ScrollView::scrollRectToVisible(document, rect); }; };
    const struct {
        const char *what;
        double startOrigin;
        std::function<void()> change;
        double origin;
        QRectF seen;  // in the document
    } cases[] = {
        {"a rectangle below the view", 0, reveal({0, 700, 10, 80}), 580, {0, 700, 10, 80}},
        {"a rectangle above the view", 600, reveal({0, 100, 10, 10}), 100, {0, 100, 10, 10}},
        {"a rectangle taller than the view: its top", 0, reveal({0, 300, 10, 400}), 300, {0, 300, 10, 200}},
        {"a rectangle past the document's end", 0, reveal({0, 1100, 10, 50}), 800, {0, 990, 10, 10}},
        {"the document shrinking under the origin", 700, [this] { document->resize(300, 500); }, 300, {0, 490, 10, 10}},
        {"the view growing past the document's end", 800, [this] { scroll->resize(300, 400); }, 600, {0, 990, 10, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        scroll->setGeometry(0, 0, 300, 200);
        document->resize(300, 1000);
        clip()->setBoundsOrigin({0, c.startOrigin});
        const QPoint placeBefore = document->pos();
        ASSERT_EQ(placeBefore, QPoint(0, -int(c.startOrigin)));

        c.change();
        // The owner's next frame: the document's size at the place it had before the change.
        document->setGeometry(QRect(placeBefore, document->size()));

        const double origin = clip()->boundsOrigin().y();
        EXPECT_EQ(origin, c.origin);
        EXPECT_GE(origin, 0);
        EXPECT_LE(origin, document->height() - clip()->height()) << "past the document's end";
        EXPECT_EQ(document->y(), -qRound(origin)) << "the document stands away from the origin";
        EXPECT_TRUE(inSight(c.seen)) << "the rectangle is out of sight";
        EXPECT_EQ(scroll->verticalScroller()->value(), qRound(origin)) << "the scroller is out of step";
    }
}

// The holder list's way: the document animates its own height from the place it had when the
// animation began, and a row brought into sight meanwhile moves the origin. At the end the
// document stands at the new origin, not at the place the animation began from.
class ScrollOriginAnimationTest : public ScrollOriginTest {
protected:
    void advance(double seconds) { clock.advance(seconds); }
    AnimationClock clock;
};

TEST_F(ScrollOriginAnimationTest, ADocumentAnimatingItsHeightStandsAtTheOriginMovedMeanwhile)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scroll->setGeometry(0, 0, 300, 200);
    document->resize(300, 1000);
    clip()->setBoundsOrigin({0, 700});
    AnimationContext::runAnimationGroup([this](AnimationContext &group) {
        group.setDuration(0.4);
        Animator(document).setFrame(QRectF(QPointF(document->pos()), QSizeF(300, 1100)));
    });
    advance(0.2);
    ScrollView::scrollRectToVisible(document, {0, 100, 10, 10});
    EXPECT_EQ(clip()->boundsOrigin().y(), 100);
    advance(0.4);
    EXPECT_FALSE(Animator::isAnimating(document));
    EXPECT_EQ(document->height(), 1100);
    EXPECT_EQ(document->y(), -100) << "the document stands where the animation began";
    EXPECT_TRUE(inSight({0, 100, 10, 10}));
}
