#include "platform/appkit/View.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWheelEvent>

using namespace platform::appkit;
using platform::foundation::Clock;
using platform::foundation::ManualClock;

namespace {

// Records what a view is told.
class RecordingView : public View {
public:
    using View::View;
    std::vector<Event> events;

protected:
    void mouseDown(const Event &event) override { events.push_back(event); }
    void mouseDragged(const Event &event) override { events.push_back(event); }
    void mouseUp(const Event &event) override { events.push_back(event); }
    void mouseMoved(const Event &event) override { events.push_back(event); }
    void mouseEntered(const Event &event) override { events.push_back(event); }
    void mouseExited(const Event &event) override { events.push_back(event); }
    void scrollWheel(const Event &event) override { events.push_back(event); }
    void magnify(const Event &event) override { events.push_back(event); }
    void rotate(const Event &event) override { events.push_back(event); }
};

void sendMouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget *widget, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

class ViewEventTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setCurrent(&clock);
        window.resize(300, 200);
        view = new RecordingView(&window);
        view->setGeometry(50, 40, 100, 80);
    }
    void TearDown() override { Clock::setCurrent(nullptr); }

    ManualClock clock{100};
    QWidget window;
    RecordingView *view = nullptr;
};

}  // namespace

TEST_F(ViewEventTest, PressReportsLocationsButtonAndModifiers)
{
    sendMouse(view, QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(view->events.size(), 1u);
    const Event &down = view->events[0];
    EXPECT_EQ(down.type, Event::Type::MouseDown);
    EXPECT_EQ(down.locationInView, QPointF(10, 20));
    EXPECT_EQ(down.locationInWindow, QPointF(60, 60));
    EXPECT_EQ(down.button, Qt::RightButton);
    EXPECT_EQ(down.modifierFlags, Qt::ShiftModifier);
    EXPECT_EQ(view->flipped(down.locationInView), QPointF(10, 60));
}

TEST_F(ViewEventTest, ClickCountsFollowPlaceTimeAndButton)
{
    const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    struct Case {
        const char *name;
        QPointF second;
        double wait;
        Qt::MouseButton button;
        int expected;
    };
    const Case cases[] = {
        {"same place at once", {10, 10}, 0.05, Qt::LeftButton, 2},
        {"within the slop", {13, 7}, 0.05, Qt::LeftButton, 2},
        {"too far away", {20, 10}, 0.05, Qt::LeftButton, 1},
        {"after the interval", {10, 10}, interval + 0.01, Qt::LeftButton, 1},
        {"another button", {10, 10}, 0.05, Qt::RightButton, 1},
    };
    for (const Case &test : cases) {
        clock.advance(10);  // a fresh series
        view->events.clear();
        click(view, {10, 10});
        clock.advance(test.wait);
        click(view, test.second, test.button);
        ASSERT_EQ(view->events.size(), 4u) << test.name;
        EXPECT_EQ(view->events[2].clickCount, test.expected) << test.name;
        // The release carries the count of its press.
        EXPECT_EQ(view->events[3].type, Event::Type::MouseUp) << test.name;
        EXPECT_EQ(view->events[3].clickCount, test.expected) << test.name;
    }
}

// A busy program reads the second press of a double click after the interval. Qt, judging by the
// window system's times of the presses, still sends it as a double click: it stays the second
// click, and a third made at once is the third.
TEST_F(ViewEventTest, ADoubleClickReadLateIsStillTheSecondClick)
{
    const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    click(view, {10, 10});
    clock.advance(interval * 3);
    sendMouse(view, QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, {10, 10});
    clock.advance(0.05);
    click(view, {10, 10});
    // A plain press read as late begins a new series.
    clock.advance(interval * 3);
    click(view, {10, 10});
    ASSERT_EQ(view->events.size(), 8u);
    EXPECT_EQ(view->events[2].clickCount, 2);
    EXPECT_EQ(view->events[3].clickCount, 2) << "the release carries the count of its press";
    EXPECT_EQ(view->events[4].clickCount, 3);
    EXPECT_EQ(view->events[6].clickCount, 1);
}

TEST_F(ViewEventTest, TripleClickAndDoubleClickEventsCountOnce)
{
    for (int i = 0; i < 3; ++i) {
        // Qt turns the second press of a pair into a double-click event.
        sendMouse(view, i == 1 ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(view, QEvent::MouseButtonRelease, {5, 5});
        clock.advance(0.1);
    }
    ASSERT_EQ(view->events.size(), 6u);
    EXPECT_EQ(view->events[0].clickCount, 1);
    EXPECT_EQ(view->events[2].clickCount, 2);
    EXPECT_EQ(view->events[4].clickCount, 3);
}

TEST_F(ViewEventTest, MovesWithAButtonDownAreDrags)
{
    sendMouse(view, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseMove, {9, 5}, Qt::NoButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, {9, 5});
    sendMouse(view, QEvent::MouseMove, {12, 5}, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(view->events.size(), 4u);
    EXPECT_EQ(view->events[1].type, Event::Type::MouseDragged);
    EXPECT_EQ(view->events[1].locationInView, QPointF(9, 5));
    EXPECT_EQ(view->events[3].type, Event::Type::MouseMoved);
}

TEST_F(ViewEventTest, TrackingAreaReportsEnteringAndLeaving)
{
    view->addTrackingArea({QRectF(0, 0, 20, 20), TrackingArea::MouseEnteredAndExited | TrackingArea::ActiveAlways, "corner"});
    sendMouse(view, QEvent::MouseMove, {50, 50}, Qt::NoButton);
    sendMouse(view, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    sendMouse(view, QEvent::MouseMove, {12, 12}, Qt::NoButton);
    sendMouse(view, QEvent::MouseMove, {30, 10}, Qt::NoButton);
    std::vector<Event::Type> crossings;
    for (const Event &event : view->events) {
        if (!event.trackingName.isEmpty()) {
            crossings.push_back(event.type);
            EXPECT_EQ(event.trackingName, "corner");
        }
    }
    EXPECT_EQ(crossings, (std::vector<Event::Type>{Event::Type::MouseEntered, Event::Type::MouseExited}));
}

TEST_F(ViewEventTest, AssumedInsideAreaExitsOnFirstMoveOutside)
{
    view->addTrackingArea({QRectF(0, 0, 20, 20), TrackingArea::MouseEnteredAndExited | TrackingArea::ActiveAlways | TrackingArea::AssumeInside, "a"});
    sendMouse(view, QEvent::MouseMove, {50, 50}, Qt::NoButton);
    ASSERT_FALSE(view->events.empty());
    EXPECT_EQ(view->events.back().type, Event::Type::MouseExited);
}

TEST_F(ViewEventTest, AreaInKeyWindowIsQuietWhileTheWindowIsInactive)
{
    view->addTrackingArea({QRectF(0, 0, 20, 20), TrackingArea::MouseEnteredAndExited | TrackingArea::ActiveInKeyWindow, "k"});
    ASSERT_FALSE(window.isActiveWindow());
    sendMouse(view, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    for (const Event &event : view->events)
        EXPECT_TRUE(event.trackingName.isEmpty());
}

TEST_F(ViewEventTest, VisibleRectAreaFollowsResize)
{
    window.show();  // a hidden widget hears of its new size only when shown
    view->addTrackingArea({QRectF(), TrackingArea::MouseEnteredAndExited | TrackingArea::ActiveAlways | TrackingArea::InVisibleRect, "all"});
    EXPECT_EQ(view->trackingAreas().front().rect, QRectF(0, 0, 100, 80));
    view->resize(140, 90);
    EXPECT_EQ(view->trackingAreas().front().rect, QRectF(0, 0, 140, 90));
}

TEST_F(ViewEventTest, WheelGivesDeltasInPoints)
{
    QWheelEvent wheel({10, 10}, view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    ASSERT_EQ(view->events.size(), 1u);
    EXPECT_EQ(view->events[0].type, Event::Type::ScrollWheel);
    EXPECT_DOUBLE_EQ(view->events[0].deltaY, -20);
}

TEST_F(ViewEventTest, KeysPerformCommandsByNameAndPassOnTheRest)
{
    QStringList performed;
    view->setCommandHandler("moveLeft:", [&](QObject *sender) {
        performed << "moveLeft:";
        EXPECT_EQ(sender, view);
    });
    view->setCommandHandler("cancelOperation:", [&](QObject *) { performed << "cancelOperation:"; });
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(view, &left);
    QApplication::sendEvent(view, &escape);
    QApplication::sendEvent(view, &right);
    QApplication::sendEvent(view, &letter);
    EXPECT_EQ(performed, (QStringList{"moveLeft:", "cancelOperation:"}));
    EXPECT_TRUE(left.isAccepted());
    // No handler, or no command: the key goes on to the parent.
    EXPECT_FALSE(right.isAccepted());
    EXPECT_FALSE(letter.isAccepted());
}

TEST_F(ViewEventTest, PinchAndTurnGesturesMagnifyAndRotate)
{
    const struct {
        Qt::NativeGestureType gesture;
        Event::Type type;
    } cases[] = {{Qt::ZoomNativeGesture, Event::Type::Magnify}, {Qt::RotateNativeGesture, Event::Type::Rotate}};
    for (const auto &test : cases) {
        view->events.clear();
        QNativeGestureEvent gesture(test.gesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10),
                                    QPointF(60, 50), view->mapToGlobal(QPointF(10, 10)), 0.25, QPointF());
        QApplication::sendEvent(view, &gesture);
        ASSERT_EQ(view->events.size(), 1u);
        EXPECT_EQ(view->events[0].type, test.type);
        EXPECT_DOUBLE_EQ(test.type == Event::Type::Magnify ? view->events[0].magnification : view->events[0].rotation, 0.25);
        EXPECT_EQ(view->events[0].locationInView, QPointF(10, 10));
    }
}
