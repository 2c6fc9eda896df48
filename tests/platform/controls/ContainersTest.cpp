/*
 * Checks the container controls by putting them into known states and comparing frames, scroll
 * origins, click counts and colours with worked-out values. The fixture loads stack and scroll
 * panels from interface files into a hidden window and puts a manual clock in place of the current
 * one, so animations move only when a test advances time. Stack tests follow layout through
 * insertion, moving, removal and deletion, and scroll tests follow the clip view's origin. Popover
 * and press tests send real clicks to shown windows and count where they land.
 */
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/StackView.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <vector>

using namespace platform::controls;
using platform::appkit::InterfaceLoader;
using platform::appkit::View;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// The clock, the loader and the parent window are made anew for each test, so no widget or time
// carries over. Members are destroyed in reverse order: the window and its loaded widgets go
// first, the clock last.
class ContainersTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the registration is in place before load
    // reads an interface file.
    static void SetUpTestSuite() { registerContainerClasses(); }
    void SetUp() override { Clock::setCurrent(&clock); }
    // The clock is a member of the fixture, so it is taken out of use here, before it is
    // destroyed; otherwise the current clock would point at a dead object.
    void TearDown() override { Clock::setCurrent(nullptr); }

    // Loads the file with the window as parent, which therefore owns the result, and returns the
    // object of that name. It gives null when the file fails to load, the name is absent or the
    // type does not match, so callers assert on it before use.
    template <typename T> T *load(const QString &file, const QString &name)
    {
        QWidget *root = loader.loadFile(testsupport::testDataPath(file), &window);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_NE(root, nullptr);
        // findChild looks only below its object, so the root's own name is compared first.
        return root ? (root->objectName() == name ? qobject_cast<T *>(root) : root->findChild<T *>(name)) : nullptr;
    }
    // Lets due timers fire after the clock moved.
    void advance(double seconds)
    {
        clock.advance(seconds);
        // The clock has to move first: a timer that is due by the new time runs in this pass,
        // before the test reads any frame.
        QCoreApplication::processEvents();
    }

    ManualClock clock{100};
    InterfaceLoader loader;
    QWidget window;
};

// Gives the frame in the parent's coordinates. The name must belong to a widget below root, since
// the result of the search is used directly.
QRect frameOf(const QWidget *root, const char *name)
{
    return root->findChild<QWidget *>(name)->geometry();
}

}  // namespace

TEST_F(ContainersTest, StackPlacesItsGravitiesFromAnInterfaceFile)
{
    auto *stack = load<StackView>("StackPanel.ui", "stack");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->spacing(), 4);
    ASSERT_EQ(stack->views(StackView::Gravity::Center).size(), 2);
    // Top from the start, bottom at the end, the centre group (40 + 4 + 40) centred: (300 - 84) / 2.
    EXPECT_EQ(frameOf(stack, "header"), QRect(0, 0, 200, 30));
    // The second view follows the first by its height and the spacing: 108 + 40 + 4 = 152.
    EXPECT_EQ(frameOf(stack, "first"), QRect(0, 108, 200, 40));
    EXPECT_EQ(frameOf(stack, "second"), QRect(0, 152, 200, 40));
    EXPECT_EQ(frameOf(stack, "footer"), QRect(0, 280, 200, 20));

    // A hidden view takes no room; insets shrink the breadth and the room along the axis.
    stack->findChild<QWidget *>("first")->hide();
    stack->setEdgeInsets(QMarginsF(10, 5, 10, 5));
    EXPECT_EQ(frameOf(stack, "header"), QRect(10, 5, 180, 30));
    // The insets leave 300 - 5 - 5 = 290 along the axis, and the second view is alone in the
    // centre: 5 + (290 - 40) / 2 = 130. The footer ends at the lower inset: 300 - 5 - 20 = 275.
    EXPECT_EQ(frameOf(stack, "second"), QRect(10, 130, 180, 40));
    EXPECT_EQ(frameOf(stack, "footer"), QRect(10, 275, 180, 20));

    // Its size hint is what the shown views need; hugging keeps it from growing beyond that.
    EXPECT_EQ(stack->sizeHint(), QSize(20 + 180, 10 + 30 + 40 + 20 + 2 * 4));
    // Priorities are kept per axis: raising the horizontal one leaves the vertical policy as it
    // was.
    stack->setHuggingPriority(1000, Qt::Horizontal);
    EXPECT_EQ(stack->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(stack->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

TEST_F(ContainersTest, StackEndsAnAnimatedInsertionWithTheRightFrames)
{
    auto *stack = load<StackView>("StackPanel.ui", "stack");
    ASSERT_NE(stack, nullptr);
    auto *third = new View;
    // Sized before insertion, because the 40 set here is the height the view grows to once the
    // animation has ended.
    third->resize(200, 40);
    int completions = 0;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext &group) {
            group.setDuration(0.3);
            // Index 1 puts it between the first and second views. The change belongs to this
            // group, so it takes the group's 0.3 seconds and holds back its completion handler.
            stack->insertView(third, 1, StackView::Gravity::Center, StackView::Change::Animated);
        },
        [&] { ++completions; });
    // Still where they were, the new view collapsed at its place.
    EXPECT_EQ(frameOf(stack, "first"), QRect(0, 108, 200, 40));
    EXPECT_EQ(third->height(), 0);

    advance(0.15);  // half way; the pacing is symmetric, so half the distance
    // The first view travels from 108 to 86, which is 22 pixels; half of that is 11, and 108 - 11
    // = 97. The new view has grown to 20 of its 40.
    EXPECT_EQ(frameOf(stack, "first").y(), 97);
    EXPECT_EQ(third->height(), 20);
    EXPECT_EQ(completions, 0);

    // Brings the total to 0.35 seconds, past the 0.3 of the group, so the final frames and the
    // completion are both due.
    advance(0.2);
    QCoreApplication::processEvents();
    // The centre group is now 3 × 40 + 2 × 4 = 128 long, centred at (300 - 128) / 2 = 86.
    EXPECT_EQ(frameOf(stack, "first"), QRect(0, 86, 200, 40));
    EXPECT_EQ(third->geometry(), QRect(0, 130, 200, 40));
    EXPECT_EQ(frameOf(stack, "second"), QRect(0, 174, 200, 40));
    EXPECT_EQ(frameOf(stack, "header"), QRect(0, 0, 200, 30));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stack->views(StackView::Gravity::Center), (QList<QWidget *>{
        stack->findChild<QWidget *>("first"), third, stack->findChild<QWidget *>("second")}));
}

TEST_F(ContainersTest, StackMovesAndRemovesViews)
{
    auto *stack = load<StackView>("StackPanel.ui", "stack");
    ASSERT_NE(stack, nullptr);
    window.show();  // so that resizing reaches the stack at once
    QWidget *first = stack->findChild<QWidget *>("first");
    QWidget *second = stack->findChild<QWidget *>("second");
    // The view is already in the stack, so inserting it moves it: the list still holds two views,
    // not three.
    stack->insertView(second, 0, StackView::Gravity::Center);
    EXPECT_EQ(stack->views(StackView::Gravity::Center), (QList<QWidget *>{second, first}));
    EXPECT_EQ(second->geometry(), QRect(0, 108, 200, 40));

    // Removal clears the parent, so the test owns the view from here and deletes it below. The
    // first view is left alone in the centre: (300 - 40) / 2 = 130.
    stack->removeView(second);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_FALSE(stack->gravityOf(second).has_value());
    EXPECT_EQ(first->geometry(), QRect(0, 130, 200, 40));
    stack->removeView(second);  // no longer there: nothing happens
    delete second;

    // Moved and removed with animation: the others slide to their places over the group.
    auto *third = new View;
    third->resize(200, 40);
    // Added after the first view, giving a group of 84 again: the first at 108 and the third at
    // 152. The animated move below swaps the two.
    stack->addView(third, StackView::Gravity::Center);
    ASSERT_EQ(first->geometry(), QRect(0, 108, 200, 40));
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(0.5);
        stack->insertView(third, 0, StackView::Gravity::Center, StackView::Change::Animated);
    });
    EXPECT_EQ(first->geometry(), QRect(0, 108, 200, 40)) << "not yet moved";
    // Longer than the 0.5 seconds of the group, so the frames read next are the final ones.
    advance(0.6);
    EXPECT_EQ(third->geometry(), QRect(0, 108, 200, 40));
    EXPECT_EQ(first->geometry(), QRect(0, 152, 200, 40));
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(0.5);
        stack->removeView(third, StackView::Change::Animated);
    });
    // Only the remaining views are animated on removal. The removed one loses its parent
    // immediately, while the first stays at 152 until the clock moves and then slides to 130.
    EXPECT_EQ(third->parent(), nullptr) << "leaves at once";
    EXPECT_EQ(first->y(), 152);
    advance(0.6);
    EXPECT_EQ(first->geometry(), QRect(0, 130, 200, 40));

    // A resize during a move ends it at the frame the new size gives.
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(0.5);
        stack->insertView(third, 0, StackView::Gravity::Center, StackView::Change::Animated);
    });
    advance(0.1);
    // Taken mid-move, with 0.1 of 0.5 seconds gone. In a height of 400 the group starts at (400 -
    // 84) / 2 = 158, so the first view, now second in order, lies at 158 + 44 = 202.
    stack->resize(200, 400);
    EXPECT_EQ(first->geometry(), QRect(0, 202, 200, 40));
    // Runs past the end of the interrupted move, to show that it does not write its old target of
    // 152 afterwards.
    advance(0.6);
    EXPECT_EQ(first->geometry(), QRect(0, 202, 200, 40));
    EXPECT_EQ(third->geometry(), QRect(0, 158, 200, 40));
}

// A long stack filled, thinned out by removal and by deletion, and reordered, against a plain
// list of what it should hold: order, counts, places and gravities agree after each step, also
// once the holes left by removals have been swept out.
TEST_F(ContainersTest, StackKeepsItsOrderThroughManyRemovalsDeletionsAndMoves)
{
    StackView stack;
    std::vector<QWidget *> expected;
    for (int i = 0; i < 200; ++i) {
        auto *view = new QWidget;
        view->setObjectName(QString::number(i));
        stack.addView(view, StackView::Gravity::Center);
        expected.push_back(view);
    }
    auto *footer = new QWidget;
    stack.addView(footer, StackView::Gravity::Bottom);
    // Compares the stack with the expected list after a step. Positions are sampled at every
    // seventh index, and the footer must stay at 0 because indexes count within one gravity, not
    // over the whole stack.
    const auto agrees = [&](const char *step) {
        const QList<QWidget *> views = stack.views(StackView::Gravity::Center);
        EXPECT_EQ(std::vector<QWidget *>(views.begin(), views.end()), expected) << step;
        EXPECT_EQ(stack.viewCount(StackView::Gravity::Center), int(expected.size())) << step;
        for (int i = 0; i < int(expected.size()); i += 7)
            EXPECT_EQ(stack.indexOf(expected[i]), i) << step;
        EXPECT_EQ(stack.views(StackView::Gravity::Bottom), QList<QWidget *>{footer}) << step;
        EXPECT_EQ(stack.indexOf(footer), 0) << step;
    };

    struct Step {
        const char *name;
        std::function<void()> change;
    };
    // The steps run in this order on one stack, each starting from what the last one left: 200
    // views become 133, then 106, still 106 after the moves, then 53 and finally 57.
    const Step steps[] = {
        {"every third removed", [&] {
             // Going from the back keeps the lower indexes valid while entries are erased. It
             // visits 199, 196 and so on down to 1, which is 67 views.
             for (int i = int(expected.size()) - 1; i >= 0; i -= 3) {
                 stack.removeView(expected[i]);
                 EXPECT_FALSE(stack.gravityOf(expected[i]).has_value());
                 EXPECT_EQ(stack.indexOf(expected[i]), -1);
                 // A removed view no longer belongs to the stack, so it is deleted here, after the
                 // checks that still need its address.
                 delete expected[i];
                 expected.erase(expected.begin() + i);
             }
         }},
        {"every fifth deleted while in the stack", [&] {
             for (int i = int(expected.size()) - 1; i >= 0; i -= 5) {
                 // Deleted without removeView, so the stack has to notice the destruction by
                 // itself. Indexes 132, 127 down to 2 make 27 deletions.
                 delete expected[i];
                 expected.erase(expected.begin() + i);
             }
         }},
        {"moved from the end to the front and to the middle", [&] {
             QWidget *last = expected.back();
             stack.insertView(last, 0, StackView::Gravity::Center);
             expected.pop_back();
             expected.insert(expected.begin(), last);
             QWidget *first = expected[1];
             // The index is the place the view has once it has moved, counted without its old
             // entry. The expected list does the same: it erases at 1 first and then inserts at
             // 40.
             stack.insertView(first, 40, StackView::Gravity::Center);
             expected.erase(expected.begin() + 1);
             expected.insert(expected.begin() + 40, first);
         }},
        {"the first half removed from the front", [&] {
             // Worked out before the loop, because the size shrinks with each pass.
             const int half = int(expected.size()) / 2;
             for (int i = 0; i < half; ++i) {
                 stack.removeView(expected.front());
                 delete expected.front();
                 expected.erase(expected.begin());
             }
         }},
        {"inserted at places among the holes", [&] {
             for (int place : {0, 5, 17}) {
                 auto *view = new QWidget;
                 stack.insertView(view, place, StackView::Gravity::Center);
                 expected.insert(expected.begin() + place, view);
             }
             auto *beyond = new QWidget;
             // An index far beyond the end is accepted and means the end.
             stack.insertView(beyond, 100000, StackView::Gravity::Center);
             expected.push_back(beyond);
         }},
    };
    for (const Step &step : steps) {
        step.change();
        agrees(step.name);
    }
    // A widget that never joined is not taken for one that left, wherever it was made.
    auto *stranger = new QWidget;
    EXPECT_FALSE(stack.gravityOf(stranger).has_value());
    EXPECT_EQ(stack.indexOf(stranger), -1);
    delete stranger;
}

TEST_F(ContainersTest, ScrollViewBringsARectangleIntoView)
{
    auto *scroll = load<ScrollView>("ScrollPanel.ui", "scroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(scroll->documentView(), nullptr);
    EXPECT_EQ(scroll->documentView()->objectName(), "document");
    QWidget *item = scroll->findChild<QWidget *>("item");
    int notices = 0;
    auto &center = platform::foundation::NotificationCenter::defaultCenter();
    // Observes this clip view alone. The default centre outlives the test while the handler refers
    // to a local counter, so the token has to be given back at the end.
    const auto token = center.addObserver(ClipView::boundsDidChangeNotification(), scroll->contentView(),
                                          [&](const auto &) { ++notices; });

    struct Case {
        QRectF rect;  // in the item's coordinates (the item lies at 50, 500 of the document)
        QPointF origin;
    };
    // Each case starts from the origin the previous one left, so their order matters. The visible
    // part is 300 by 200. In the fifth case the right edge lies at 50 + 300 + 100 = 450 and the
    // bottom at 500 + 10 = 510, giving 450 - 300 = 150 and 510 - 200 = 310.
    const Case cases[] = {
        {{0, 0, 100, 80}, {0, 580 - 200}},     // below the visible part: its bottom edge shows
        {{0, -400, 10, 10}, {0, 100}},         // above it: its top edge shows
        {{0, -300, 100, 400}, {0, 200}},       // taller than the view: its top edge shows
        {{0, -250, 10, 10}, {0, 200}},         // already in sight: no scrolling
        {{300, 0, 100, 10}, {150, 310}},       // right and below: its right and bottom edges show
        {{0, 0, 100, 80}, {50, 380}},          // left of the view: its left edge shows
    };
    for (const Case &c : cases) {
        ScrollView::scrollRectToVisible(item, c.rect);
        EXPECT_EQ(scroll->contentView()->boundsOrigin(), c.origin) << c.rect.x() << "," << c.rect.y();
        // Looks at the top left corner only, since the rectangle taller than the view can never be
        // wholly visible.
        EXPECT_TRUE(scroll->documentVisibleRect().contains(
            QRectF(item->mapTo(scroll->documentView(), c.rect.topLeft()), QSizeF(1, 1))));
    }
    // Six cases but five notices: the one already in sight does not change the bounds and so posts
    // nothing.
    EXPECT_EQ(notices, 5);
    // Scrolling moves the document by the negated origin, here (50, 380).
    EXPECT_EQ(scroll->documentView()->pos(), QPoint(-50, -380));
    EXPECT_EQ(ScrollView::visibleRect(item), QRectF(0, 0, 100, 80));
    center.removeObserver(token);
}

TEST_F(ContainersTest, ScrollViewTakesTheWheelFromItsDocumentAndStaysInside)
{
    auto *scroll = load<ScrollView>("ScrollPanel.ui", "scroll");
    ASSERT_NE(scroll, nullptr);
    window.resize(scroll->size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget *item = scroll->findChild<QWidget *>("item");
    // To the widget under the pointer, from where it travels up.
    const auto wheel = [&](QPoint pixels, QPoint angle) {
        QWheelEvent event(QPointF(5, 5), item->mapToGlobal(QPointF(5, 5)), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(item, &event);
    };
    wheel({}, {0, -120});  // one notch towards the user: ten points down the document
    EXPECT_EQ(scroll->contentView()->boundsOrigin(), QPointF(0, 10));
    wheel({-7, -25}, {0, 0});  // a touchpad's exact distances
    EXPECT_EQ(scroll->contentView()->boundsOrigin(), QPointF(7, 35));
    // Switched on after the scrolling, so the scroller must take up the present origin and not
    // start at zero.
    scroll->setHasHorizontalScroller(true);
    EXPECT_EQ(scroll->horizontalScroller()->value(), 7) << "the scroller follows the clip view";
    scroll->setHasVerticalScroller(true);
    scroll->verticalScroller()->setValue(300);  // a scroller moves the clip view
    EXPECT_EQ(scroll->contentView()->boundsOrigin().y(), 300);

    // A document that shrinks pulls the origin back inside it.
    scroll->documentView()->resize(600, 250);
    EXPECT_EQ(scroll->contentView()->boundsOrigin().y(), 250 - scroll->contentView()->height());
}

namespace {

// The popover's content, from an interface file of the fixture bundle.
class FixturePopoverContent : public ViewController {
public:
    FixturePopoverContent() : ViewController(QStringLiteral("FixtureBaseController"), &bundle()) {}

private:
    // Static, because it is called for the base class's constructor argument, before the object
    // exists. The bundle is made on first use and lives until the program ends, so controllers can
    // keep its address.
    static platform::foundation::Bundle &bundle()
    {
        static platform::foundation::Bundle fixtures(testsupport::testDataPath("bundle"));
        return fixtures;
    }
};

// Hands every press to its one subview.
class DelegatingView : public View {
public:
    using View::View;
    // Set by the test before it clicks; while it is null, hitTest declines the press.
    QWidget *taker = nullptr;
    QWidget *hitTest(const QPointF &) override { return taker; }
};

// Declines presses on its left half.
class HalfDecliningView : public View {
public:
    using View::View;
    int presses = 0;
    // At a width of 200 the border is 100: x = 20 is declined with null, x = 150 is taken by the
    // view itself.
    QWidget *hitTest(const QPointF &point) override { return point.x() < width() / 2 ? nullptr : this; }

protected:
    void mouseDown(const platform::appkit::Event &) override { ++presses; }
};

}  // namespace

TEST_F(ContainersTest, TransientPopoverClosesOnAnOutsideClickThatStillArrives)
{
    window.resize(400, 300);
    auto *anchor = new QPushButton(QStringLiteral("Anchor"), &window);
    anchor->setGeometry(20, 20, 80, 30);
    auto *other = new QPushButton(QStringLiteral("Other"), &window);
    other->setGeometry(20, 240, 80, 30);
    int otherClicks = 0;
    QObject::connect(other, &QPushButton::clicked, [&] { ++otherClicks; });
    window.show();

    FixturePopoverContent content;
    // One content controller serves both popovers in turn. It is declared outside the loop, so it
    // outlives each of them.
    for (Popover::Behavior behavior : {Popover::Behavior::Transient, Popover::Behavior::ApplicationDefined}) {
        Popover popover;
        popover.setContentViewController(&content);
        popover.setBehavior(behavior);
        int closed = 0;
        popover.didClose = [&] { ++closed; };
        popover.show(QRectF(anchor->rect()), anchor, Popover::Edge::Right);
        ASSERT_TRUE(popover.isShown());
        // QRect::right() is the last pixel inside, here 20 + 80 - 1 = 99.
        EXPECT_GE(popover.panel()->x(), anchor->geometry().right()) << "beside the rectangle, on its right";

        QTest::mouseClick(content.outlet<QWidget>("messageLabel"), Qt::LeftButton);
        EXPECT_TRUE(popover.isShown()) << "a click inside keeps it open";
        // Counted from the present value, because the counter runs on over both passes of the
        // loop.
        const int clicksBefore = otherClicks;
        QTest::mouseClick(other, Qt::LeftButton);
        EXPECT_EQ(otherClicks, clicksBefore + 1) << "the outside click is not swallowed";
        const bool transient = behavior == Popover::Behavior::Transient;
        EXPECT_EQ(popover.isShown(), !transient);
        EXPECT_EQ(closed, transient ? 1 : 0);
        // For the transient popover this is a second close and must not call didClose again; for
        // the other one it is the first. Either way the count ends at 1.
        popover.close();
        EXPECT_FALSE(popover.isShown());
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(ContainersTest, PopoverTurnsToTheOtherSideWithoutRoom)
{
    window.resize(400, 300);
    auto *anchor = new QPushButton(QStringLiteral("Anchor"), &window);
    // The anchor ends at 380 of 400, leaving 20 pixels on the side asked for, so the popover has
    // to go to the left.
    anchor->setGeometry(300, 20, 80, 30);
    window.show();
    FixturePopoverContent content;
    Popover popover;
    popover.setContentViewController(&content);
    popover.setLook(ViewLook::Dark);
    popover.show(QRectF(anchor->rect()), anchor, Popover::Edge::Right);
    ASSERT_TRUE(popover.isShown());
    EXPECT_LE(popover.panel()->geometry().right(), anchor->geometry().left());
    // Lightness runs from 0 to 255, so below 128 is the dark half.
    EXPECT_LT(popover.panel()->palette().color(QPalette::Window).lightness(), 128);
}

TEST_F(ContainersTest, DeclinedPressReachesTheViewBelow)
{
    window.resize(300, 200);
    auto *below = new QPushButton(QStringLiteral("Below"), &window);
    below->setGeometry(0, 0, 300, 200);
    auto *over = new HalfDecliningView(&window);
    over->setGeometry(50, 50, 200, 100);
    int clicks = 0;
    QObject::connect(below, &QPushButton::clicked, [&] { ++clicks; });
    window.show();

    QTest::mouseClick(over, Qt::LeftButton, {}, QPoint(20, 50));  // declined: the button gets it
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(over->presses, 0);
    QTest::mouseClick(over, Qt::LeftButton, {}, QPoint(150, 50));  // taken
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(over->presses, 1);

    // Two declining views over each other: the press goes through both.
    auto *top = new HalfDecliningView(&window);
    top->setGeometry(50, 50, 200, 100);
    // Both views cover the same area and decline x = 20, so the button's count rises while neither
    // of them takes the press.
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(20, 50));
    EXPECT_EQ(clicks, 2);

    // A view may hand the press to one of its subviews instead.
    auto *delegating = new DelegatingView(&window);
    delegating->setGeometry(0, 160, 300, 40);
    auto *inner = new QPushButton(QStringLiteral("Inner"), delegating);
    inner->setGeometry(250, 5, 40, 30);
    delegating->taker = inner;
    int innerClicks = 0;
    QObject::connect(inner, &QPushButton::clicked, [&] { ++innerClicks; });
    delegating->show();
    // The button covers 250 to 290 across and 5 to 35 down in its parent, so this point is (10,
    // 15) inside it. The next one maps to (-230, 15), and a button released outside its area does
    // not report a click.
    QTest::mouseClick(delegating, Qt::LeftButton, {}, QPoint(260, 20));  // on the button itself
    QTest::mouseClick(delegating, Qt::LeftButton, {}, QPoint(20, 20));    // beside it
    EXPECT_EQ(innerClicks, 1) << "a press beside the button lands outside it and is no click";
    // The view lies over the lower part of the big button, yet handing a press to a subview does
    // not let it through to what is below.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ContainersTest, ScrollersOwnOnlyTheirKnobColourAndFollowTheirParentsPalette)
{
    QWidget parent;
    auto *scroll = new ScrollView(&parent);
    const QScrollBar *scroller = scroll->verticalScroller();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(43, 43, 46));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    const struct {
        ScrollView::KnobStyle style;
        QColor knob;
    } cases[] = {{ScrollView::KnobStyle::Light, QColor(255, 255, 255, 160)},
                 {ScrollView::KnobStyle::Dark, QColor(0, 0, 0, 128)},
                 {ScrollView::KnobStyle::Default, QColor(60, 60, 64)}};
    for (const auto &c : cases) {
        // Back to the light palette, since the previous pass left the parent dark.
        parent.setPalette(QPalette());
        // The style is chosen while the parent is light; the parent turns dark afterwards.
        scroll->setScrollerKnobStyle(c.style);
        parent.setPalette(dark);
        // The window colour must come from the parent in each style. The knob colour sits in the
        // Button role: Light and Dark set their own, while Default shows the parent's (60, 60, 64)
        // and, coming after Dark, must also drop the colour set before.
        EXPECT_EQ(scroller->palette().color(QPalette::Window), QColor(43, 43, 46)) << int(c.style);
        EXPECT_EQ(scroller->palette().color(QPalette::Button), c.knob) << int(c.style);
    }
}
