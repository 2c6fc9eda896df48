#include "platform/appkit/EventMonitor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using platform::appkit::EventMonitor;

namespace {

// Counts the presses that reach it, to show that monitors pass events on.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

void press(QWidget &receiver)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&receiver, &event);
}

TEST(EventMonitor, LocalMonitorSeesItsTypesBeforeTheReceiverAndPassesThemOn)
{
    PressCounter receiver;
    QList<int> seenBeforeReceiver;
    auto monitor = EventMonitor::addLocalMonitor({QEvent::MouseButtonPress}, [&](QEvent *) {
        seenBeforeReceiver.append(receiver.presses);
    });
    press(receiver);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&receiver, &key);
    EXPECT_EQ(receiver.presses, 1);
    ASSERT_FALSE(seenBeforeReceiver.isEmpty());
    EXPECT_EQ(seenBeforeReceiver.first(), 0);

    monitor.reset();
    const qsizetype seen = seenBeforeReceiver.size();
    press(receiver);
    EXPECT_EQ(seenBeforeReceiver.size(), seen);
}

TEST(EventMonitor, AHandlerMayRemoveItsOwnMonitor)
{
    PressCounter receiver;
    int calls = 0;
    std::unique_ptr<EventMonitor> monitor;
    monitor = EventMonitor::addLocalMonitor({QEvent::MouseButtonPress}, [&](QEvent *) {
        ++calls;
        monitor->remove();
    });
    press(receiver);
    press(receiver);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(receiver.presses, 2);
}

TEST(EventMonitor, GlobalMonitorHearsThatTheProgramBecameInactive)
{
    int calls = 0;
    auto monitor = EventMonitor::addGlobalMonitor([&](QEvent *) { ++calls; });
    QApplicationStateChangeEvent active(Qt::ApplicationActive);
    QApplication::sendEvent(qApp, &active);
    EXPECT_EQ(calls, 0);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_EQ(calls, 1);
}

}  // namespace
