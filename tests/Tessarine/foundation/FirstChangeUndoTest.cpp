/*
 * Drives registerFirstChange with synthetic mouse, key and application events and counts how many
 * undo steps it leaves behind. Within one gesture the first change under an action name registers
 * a step and later ones under that name do not, until an event ends the gesture. The tests
 * alternate events with change() calls and then let undoAll() run what was registered. The list of
 * names belongs to no single undo manager, so it outlives a test and the fixture has to reset it.
 */
#include "Tessarine/foundation/FirstChangeUndo.h"
#include "platform/foundation/UndoManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::UndoManager;

namespace {

// Target of the undo steps; the handlers raise undone by one, so it tells how many steps were run.
struct Slider {
    int undone = 0;
};

// Events reach the gesture's monitors as they would from the window system: through the
// application before their receiver.
class FirstChangeUndoTest : public ::testing::Test {
protected:
    void SetUp() override { mouse(QEvent::MouseButtonRelease); }  // no gesture left from before
    void TearDown() override { mouse(QEvent::MouseButtonRelease); }

    // A press also reports its button as held, while a release reports none held, as Qt does once
    // the last button is up.
    void mouse(QEvent::Type type, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&receiver, &event);
    }

    void key(int keyCode, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
        QApplication::sendEvent(&receiver, &press);
    }

    // The handler registers nothing itself, so undoing such a step leaves no redo step and
    // undoAll() comes to an end.
    void change(Slider &slider, const QString &actionName)
    {
        registerFirstChange(undoManager, &slider, actionName, [](Slider *target) { ++target->undone; });
    }

    // Undoes everything; how many steps ran.
    int undoAll(Slider &slider)
    {
        while (undoManager.canUndo())
            undoManager.undo();
        return slider.undone;
    }

    // New for each test, unlike the gesture, so steps from an earlier test cannot be counted here.
    UndoManager undoManager;
    QWidget receiver;
};

// Ten "Move" changes give one step and "Resize" a second; the release ends the drag, so the next
// "Move" gives the third.
TEST_F(FirstChangeUndoTest, OneStepPerActionNameAndDrag)
{
    Slider slider;
    mouse(QEvent::MouseButtonPress);
    for (int index = 0; index < 10; ++index)
        change(slider, "Move");
    change(slider, "Resize");
    mouse(QEvent::MouseButtonRelease);
    change(slider, "Move");
    EXPECT_EQ(undoAll(slider), 3);
}

// "Move" stays listed across the right-button press, so the second change adds no step. No left
// press comes first either: a gesture needs none to collect names.
TEST_F(FirstChangeUndoTest, OnlyTheLeftButtonEndsAGesture)
{
    Slider slider;
    change(slider, "Move");
    mouse(QEvent::MouseButtonPress, Qt::RightButton);
    change(slider, "Move");
    EXPECT_EQ(undoAll(slider), 1);
}

// Each Up press ends the gesture before its change, giving three steps. Shift leaves "Nudge"
// listed, so the fourth change adds nothing.
TEST_F(FirstChangeUndoTest, EveryKeyStrokeIsAStepButAModifierAloneIsNot)
{
    Slider slider;
    for (int press = 0; press < 3; ++press) {
        key(Qt::Key_Up, QString());
        change(slider, "Nudge");
    }
    key(Qt::Key_Shift, QString());
    change(slider, "Nudge");
    EXPECT_EQ(undoAll(slider), 3);
}

TEST_F(FirstChangeUndoTest, LeavingTheProgramEndsTheGesture)
{
    Slider slider;
    change(slider, "Move");
    // Sent straight to the application object, so the test needs no real switch to another
    // program.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    change(slider, "Move");
    EXPECT_EQ(undoAll(slider), 2);
}

TEST_F(FirstChangeUndoTest, RegisteringWhileUndoingKeepsTheUndoManagersName)
{
    Slider slider;
    registerFirstChange(undoManager, &slider, "Move", [this](Slider *target) {
        ++target->undone;
        change(*target, "Resize");   // registers the redo step
    });
    // Ends the gesture in which "Move" was listed, so the undo below runs in a new one and the
    // name listed during it stays until the last change.
    mouse(QEvent::MouseButtonRelease);
    undoManager.undo();
    EXPECT_EQ(slider.undone, 1);
    EXPECT_TRUE(undoManager.canRedo());
    EXPECT_EQ(undoManager.redoActionName(), "Move");
    // The name was still listed: the same gesture registers no second "Resize".
    change(slider, "Resize");
    // The only undo step has moved to the redo side, so one registered by the change above would
    // show here.
    EXPECT_FALSE(undoManager.canUndo());
}

// The second manager holds no steps at all, yet the name listed through the first one blocks it.
TEST_F(FirstChangeUndoTest, GestureIsSharedByAllUndoManagers)
{
    Slider slider;
    UndoManager other;
    change(slider, "Move");
    registerFirstChange(other, &slider, "Move", [](Slider *target) { ++target->undone; });
    EXPECT_FALSE(other.canUndo());
}

}  // namespace
