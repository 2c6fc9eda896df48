/*
 * Checks how controllers find and load their interface files, how windows report changes and lend
 * out undo managers, and how animation groups run and finish. Small controller subclasses count or
 * list their load and close hooks, so a test can compare the order of calls. Window tests listen
 * through the default notification centre and give their tokens back before they end. Animation
 * tests advance a clock by hand and read positions at chosen moments, including when one change
 * replaces another that is still running.
 */
#include "AnimationClock.h"

#include "platform/appkit/View.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ViewController.h"
#include "platform/controls/WindowController.h"
#include "platform/controls/WindowNotifier.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <functional>
#include <utility>

using namespace platform::controls;
using platform::foundation::Bundle;
using platform::foundation::NotificationCenter;

namespace {

// Q_OBJECT gives the class a name of its own in its meta-object; without it the class would report
// its base's name. As the class is declared in a source file, the generated moc file has to be
// included at the end.
class FixtureBaseController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
};

// Has no interface file of its own.
class FixtureDerivedController : public FixtureBaseController {
    Q_OBJECT
public:
    using FixtureBaseController::FixtureBaseController;
};

// Derives straight from ViewController, so no fixture class with an interface file lies between it
// and the base.
class FixtureOrphanController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;
};

class FixtureWindowController : public WindowController {
    Q_OBJECT
public:
    using WindowController::WindowController;
    // Shared by the three hooks below, so one comparison covers both which hooks ran and in what
    // order.
    QStringList steps;

protected:
    void windowWillLoad() override { steps << "willLoad"; }
    void windowDidLoad() override { steps << "didLoad"; }
    void windowDidClose() override { steps << "didClose"; }
};

// Made on first use and kept until the program ends, so controllers of several tests can be given
// its address.
Bundle &fixtureBundle()
{
    static Bundle bundle(testsupport::testDataPath("bundle"));
    return bundle;
}

}  // namespace

TEST(ViewControllerTest, FindsItsInterfaceFileThroughItsBaseClass)
{
    FixtureDerivedController derived;
    derived.setNibBundle(&fixtureBundle());
    // The name is that of the base class: the derived class has no file, so the search goes one
    // class up. Asking for the name does not load the view, as the next check shows.
    EXPECT_EQ(derived.nibName(), "FixtureBaseController");
    EXPECT_FALSE(derived.isViewLoaded());
    QWidget *view = derived.view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(derived.view(), view) << "loaded once";
    EXPECT_EQ(derived.loads, 1);
    auto *label = derived.outlet<QLabel>("messageLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "From FixtureBaseController");
}

TEST(ViewControllerTest, WithoutAFileItHasNoViewAndTriesAgain)
{
    // Has to exist before the first request for the view, or the message of that attempt would be
    // missed.
    platform::foundation::LogCapture log;
    FixtureOrphanController orphan(QString(), &fixtureBundle());
    EXPECT_EQ(orphan.nibName(), "ViewController") << "the search ends at the base of controllers";
    EXPECT_EQ(orphan.view(), nullptr);
    EXPECT_TRUE(log.contains("FixtureOrphanController could not load its view"));
    EXPECT_EQ(orphan.view(), nullptr);
    EXPECT_EQ(log.lines().filter("could not load its view").size(), 2) << "each request tries again";
}

TEST(WindowControllerTest, LoadsOnDemandAndHearsTheCloseAfterwards)
{
    FixtureWindowController controller(QString(), &fixtureBundle());
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.isWindowLoaded()) << "asking for visibility loads nothing";
    // Loads the window as part of showing it, so both load hooks have run by the time this
    // returns.
    controller.showWindow();
    ASSERT_TRUE(controller.isWindowLoaded());
    EXPECT_TRUE(controller.window()->isWindow());
    EXPECT_TRUE(controller.isVisible());
    EXPECT_EQ(controller.steps, (QStringList{"willLoad", "didLoad"}));

    int willClose = 0;
    auto &center = NotificationCenter::defaultCenter();
    const auto token = center.addObserver(WindowNotifier::willCloseNotification(), controller.window(),
                                          [&](const auto &) { ++willClose; });
    // The notification goes out during the call, but windowDidClose waits for the event loop. That
    // is why the steps still number two here and the third arrives after processEvents.
    controller.close();
    EXPECT_EQ(willClose, 1);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.steps.size(), 2) << "not from inside the close";
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.steps.last(), "didClose");
    EXPECT_TRUE(controller.isWindowLoaded()) << "closing keeps the window";
    // The observer is tied to this window, so it goes before the window is unloaded.
    center.removeObserver(token);
    controller.unloadWindow();
    EXPECT_FALSE(controller.isWindowLoaded());
}

TEST(WindowNotifierTest, PostsTheWindowsChanges)
{
    QWidget window;
    WindowNotifier::watch(&window);
    WindowNotifier::watch(&window);  // a second watch adds nothing
    EXPECT_EQ(window.findChildren<WindowNotifier *>().size(), 1);
    window.show();
    QStringList heard;
    auto &center = NotificationCenter::defaultCenter();
    // One observer takes in the window's notifications of several kinds and tells them apart by
    // name.
    const auto token = center.addObserver({}, &window, [&](const platform::foundation::Notification &n) {
        heard << n.name();
    });
    window.resize(321, 123);
    window.move(40, 50);
    // Activation events are sent by hand, so the key notifications do not depend on the window
    // system moving the focus.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    window.close();
    QCoreApplication::processEvents();
    for (const QString &name : {WindowNotifier::didResizeNotification(), WindowNotifier::didMoveNotification(),
                                WindowNotifier::didResignKeyNotification(), WindowNotifier::didBecomeKeyNotification(),
                                WindowNotifier::willCloseNotification()})
        EXPECT_GE(heard.count(name), 1) << name.toStdString();
    // The others may come more than once, as the window system can add moves and resizes of its
    // own, but closing must be announced exactly once.
    EXPECT_EQ(heard.count(WindowNotifier::willCloseNotification()), 1);
    center.removeObserver(token);
}

TEST(WindowUndoTest, AViewFindsTheUndoManagerThroughItsWindow)
{
    QWidget window;
    auto *view = new platform::appkit::View(&window);
    platform::foundation::UndoManager *own = WindowUndo::undoManager(view);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(WindowUndo::undoManager(&window), own) << "one per window";
    platform::foundation::UndoManager documents;
    // A provider's answer comes before the window's own manager. The own one is kept meanwhile:
    // when the next provider answers null, the same pointer as at the start comes back.
    WindowUndo::setProvider(&window, [&] { return &documents; });
    EXPECT_EQ(WindowUndo::undoManager(view), &documents);
    WindowUndo::setProvider(&window, [] { return nullptr; });
    EXPECT_EQ(WindowUndo::undoManager(view), own) << "a provider without an answer leaves the window's own";
    WindowUndo::setProvider(&window, {});
    EXPECT_EQ(WindowUndo::undoManager(nullptr), nullptr);
}

class AnimationTest : public ::testing::Test {
protected:
    // Events are not processed here, yet tests read positions straight after it, so they count on
    // the clock itself to carry out the steps that are due.
    void advance(double seconds) { clock.advance(seconds); }
    AnimationClock clock;
};

TEST_F(AnimationTest, NestedGroupsCompleteAfterTheirAnimationsInOrder)
{
    platform::appkit::View view;
    view.setGeometry(0, 0, 100, 100);
    QStringList done;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext &outer) {
            outer.setDuration(1.0);
            Animator(&view).setAlphaValue(0);
            AnimationContext::runAnimationGroup(
                [&](AnimationContext &inner) {
                    EXPECT_EQ(inner.duration(), 1.0) << "a nested group starts with its parent's duration";
                    inner.setDuration(0.5);
                    Animator(&view).setFrameOrigin({50, 0});
                },
                [&] { done << "inner"; });
            // Chained onto the handler already set, as callers add theirs.
            auto previous = outer.completionHandler();
            outer.setCompletionHandler([&done, previous] {
                previous();
                done << "chained";
            });
        },
        [&] { done << "outer"; });
    // Once the group's body has returned, the group is no longer current and the default duration
    // applies again, although its animations are still running.
    EXPECT_EQ(AnimationContext::current().duration(), AnimationContext::defaultDuration);
    EXPECT_TRUE(Animator::isAnimating(&view));
    // The target is the frame the view will end at, not where it is now: nothing has moved yet.
    EXPECT_EQ(Animator::targetFrame(&view), QRectF(50, 0, 100, 100));

    // At 0.6 seconds the inner group of 0.5 is over while the fade of 1.0 still runs, so only the
    // inner handler has been called. The next advance reaches 1.1 and ends the outer group.
    advance(0.6);
    EXPECT_EQ(view.geometry(), QRect(50, 0, 100, 100));
    EXPECT_EQ(done, QStringList{"inner"});
    EXPECT_GT(view.alphaValue(), 0);
    advance(0.5);
    EXPECT_EQ(view.alphaValue(), 0);
    EXPECT_EQ(done, (QStringList{"inner", "outer", "chained"}));
    EXPECT_FALSE(Animator::isAnimating(&view));
}

TEST_F(AnimationTest, ANewChangeReplacesTheRunningOneAndZeroDurationIsImmediate)
{
    ClipView clip;
    QWidget document;
    document.resize(400, 1000);
    clip.resize(100, 100);
    // The document is 1000 high and the clip view 100, so origins up to 900 are possible and
    // neither 600 nor 20 is held back by the edge.
    clip.setDocumentView(&document);
    int completions = 0;
    AnimationContext::runAnimationGroup(
        [&](AnimationContext &group) {
            group.setDuration(1.0);
            Animator(&clip).setBoundsOrigin({0, 600});
        },
        [&] { ++completions; });
    advance(0.5);
    const double halfway = clip.boundsOrigin().y();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 600);
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(0);
        Animator(&clip).setBoundsOrigin({0, 20});
    });
    EXPECT_EQ(clip.boundsOrigin(), QPointF(0, 20)) << "at once";
    // Far short of the first group's full second, so its completion can only come from having been
    // replaced.
    advance(0.1);
    EXPECT_EQ(completions, 1) << "the replaced animation counts as ended";
    // Goes past the time the first animation would have ended, to show that it no longer pulls the
    // origin to 600.
    advance(1.0);
    EXPECT_EQ(clip.boundsOrigin(), QPointF(0, 20));
}

// A view that runs some work on its next move, as a layout that follows a moving view changes it
// and its neighbours.
class MovingView : public platform::appkit::View {
public:
    std::function<void()> moved;

protected:
    void moveEvent(QMoveEvent *event) override
    {
        View::moveEvent(event);
        // The function is cleared before it is called, because the work may move this view again;
        // that second move then finds nothing to run, and the event does not recurse.
        if (moved)
            std::exchange(moved, nullptr)();
    }
};

TEST_F(AnimationTest, AViewMovedByAStepMayReplaceItsOwnAndOtherAnimationsOfThatStep)
{
    QWidget window;  // shown, so that moves are told at once
    window.resize(300, 200);
    // Made without a parent and then handed to the window, which deletes both.
    auto &leader = *new MovingView;
    auto &follower = *new platform::appkit::View;
    leader.setParent(&window);
    follower.setParent(&window);
    leader.setGeometry(0, 0, 100, 100);
    window.show();
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(1.0);
        Animator(&leader).setFrameOrigin({100, 0});
        Animator(&follower).setAlphaValue(0);
    });
    // Set only after the first placement, so that the move it waits for is the animation's first
    // step. It runs inside that step and replaces both animations while the step may still have
    // the follower to deal with.
    leader.moved = [&] {
        AnimationContext::runAnimationGroup([&](AnimationContext &group) {
            group.setDuration(0);
            Animator(&leader).setFrameOrigin({20, 0});
            Animator(&follower).setAlphaValue(0.25);
        });
    };
    advance(0.5);
    EXPECT_EQ(leader.geometry().topLeft(), QPoint(20, 0));
    // Without the replacement taking hold at once, the step could go on to write its own half-way
    // alpha over the 0.25.
    EXPECT_EQ(follower.alphaValue(), 0.25) << "the replaced animations set nothing more";
    advance(1.0);
    EXPECT_EQ(leader.geometry().topLeft(), QPoint(20, 0));
    EXPECT_EQ(follower.alphaValue(), 0.25);
    EXPECT_FALSE(Animator::isAnimating(&leader));
    EXPECT_FALSE(Animator::isAnimating(&follower));
}

TEST_F(AnimationTest, AWindowFrameAnimatesOverItsResizeTime)
{
    QWidget window;
    window.setGeometry(100, 100, 200, 200);
    const QRectF target(100, 100, 500, 200);
    const double time = Animator::resizeTime(QRectF(window.geometry()), target);
    EXPECT_DOUBLE_EQ(time, 0.4);  // the right edge travels 300 pixels
    AnimationContext::runAnimationGroup([&](AnimationContext &group) {
        group.setDuration(time);
        Animator(&window).setFrame(target);
    });
    // Half of the 0.4 seconds gives half of the 300 pixels: 200 + 150 = 350. The next advance
    // reaches 0.45, past the end, where the frame must equal the target exactly.
    advance(0.2);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 350, 200));
    advance(0.25);
    EXPECT_EQ(QRectF(window.geometry()), target);
}

#include "ControllersTest.moc"
