/*
 * Checks how changes made during one gesture fold into undo steps. A holder hands its old value to
 * the undo registration on each setValue, and the answer tells whether a new step was made or the
 * change joined the running one. The fixture supplies the mouse button that marks a drag, wraps a
 * change in an undo group of its own, and counts steps by undoing them all. Without a button, the
 * holder's gesture flag opens a gesture, which gestureEndedFor closes.
 */
#include "library/foundation/GestureUndoRegistration.h"
#include "library/foundation/VXKeyValueCoding.h"
#include "library/resources/LocalizedText.h"

#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QPointF>
#include <QTest>
#include <QWidget>

#include <memory>

using platform::foundation::UndoManager;
using namespace QVXExtension;

namespace {

// A holder as the canvas has them: every setter registers its old value.
class Holder : public QObject, public VXKeyValueCoding {
public:
    explicit Holder(UndoManager &undo) : m_undo(undo) {}

    void setValue(const QString &key, const QVariant &value) override
    {
        // The old value has to be read before the insert below, because undo passes it back
        // through setValue. That nested call registers the value it replaces, which is how redo
        // gets its step.
        lastResult = registerMouseAwareUndoWithTarget(m_undo, this, m_values.value(key, QString()), key, gesture);
        m_values.insert(key, value);
    }
    QVariant value(const QString &key) const { return m_values.value(key); }

    bool gesture = false;
    bool lastResult = false;

private:
    UndoManager &m_undo;
    QVariantMap m_values;
};

const QString position = QStringLiteral("position");
const QString rotationZ = QStringLiteral("rotationZ");

// Real presses and releases on an offscreen widget, as the window system delivers them.
class UndoGrouping : public ::testing::Test {
protected:
    void SetUp() override
    {
        undo.setGroupsByEvent(false);
        widget.resize(100, 100);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        // The starting values are set with registration off, so that canUndo() is false when a
        // test begins and undoSteps() counts only the test's own changes.
        undo.disableUndoRegistration();
        holder.setValue(position, QPointF(0, 0));
        holder.setValue(rotationZ, 0.0);
        undo.enableUndoRegistration();
    }
    void TearDown() override
    {
        // TearDown runs even when a failed ASSERT has cut a test short, so a button still held is
        // let go here.
        if (pressed)
            release();
        gestureEndedFor(&holder);
    }

    void press()
    {
        QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        pressed = true;
    }
    void drag(int step) { QTest::mouseMove(&widget, QPoint(10 + step, 10)); }
    void release()
    {
        QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
        pressed = false;
    }
    // Each change in a group of its own, so that the stack counts the steps.
    bool change(Holder &target, const QString &key, const QVariant &value)
    {
        // A merged change registers nothing, and its empty group must not count as a step: the
        // twenty groups of the first test are taken back by a single undo.
        undo.beginUndoGrouping();
        target.setValue(key, value);
        undo.endUndoGrouping();
        return target.lastResult;
    }
    int undoSteps()
    {
        int count = 0;
        while (undo.canUndo()) {
            undo.undo();
            ++count;
        }
        return count;
    }

    UndoManager undo;
    QWidget widget;
    Holder holder{undo};
    bool pressed = false;
};

TEST_F(UndoGrouping, OneDragIsOneStepHoldingTheValueFromBeforeIt)
{
    press();
    std::vector<bool> results;
    for (int i = 1; i <= 20; ++i) {
        drag(i);
        results.push_back(change(holder, position, QPointF(i, i)));
    }
    EXPECT_TRUE(recordingInProgress());
    release();
    EXPECT_FALSE(recordingInProgress());
    EXPECT_TRUE(results.front());
    EXPECT_EQ(std::count(results.begin(), results.end(), true), 1);

    EXPECT_EQ(undo.undoActionName(), localized(position));
    // The step holds the (0, 0) from before the first move, not the (19, 19) that the last change
    // replaced. Undoing it sets the position from (20, 20), which is the value redo brings back.
    undo.undo();
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(0, 0));
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(20, 20));
}

TEST_F(UndoGrouping, EachKeyOfADragIsOneStepAndTheReleaseEndsIt)
{
    press();
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    EXPECT_TRUE(change(holder, rotationZ, 5.0));
    EXPECT_FALSE(change(holder, position, QPointF(2, 2)));
    EXPECT_FALSE(change(holder, rotationZ, 6.0));
    release();
    press();
    EXPECT_TRUE(change(holder, position, QPointF(3, 3)));
    release();
    // Undoing runs backwards: position from (3, 3) to (2, 2), then rotationZ from 6 to 0, then
    // position from (2, 2) to (0, 0).
    EXPECT_EQ(undoSteps(), 3);
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(0, 0));
    EXPECT_EQ(holder.value(rotationZ).toDouble(), 0.0);
}

TEST_F(UndoGrouping, AnotherTargetEndsTheGesture)
{
    Holder other(undo);
    press();
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    EXPECT_TRUE(change(other, position, QPointF(5, 5)));
    EXPECT_TRUE(change(holder, position, QPointF(2, 2)));
    release();
    EXPECT_EQ(undoSteps(), 3);
}

TEST_F(UndoGrouping, WithoutAButtonEveryChangeIsAStep)
{
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    EXPECT_TRUE(change(holder, position, QPointF(2, 2)));
    EXPECT_FALSE(recordingInProgress());
    undo.undo();
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(1, 1));
}

TEST_F(UndoGrouping, ATrackpadGestureMergesUntilItsOwnerEndsIt)
{
    Holder other(undo);
    holder.gesture = true;
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    EXPECT_FALSE(change(holder, position, QPointF(2, 2)));
    // Ending the gesture of another object leaves this one running, so (3, 3) still merges. The
    // next step starts with (4, 4) and holds (3, 3).
    gestureEndedFor(&other);
    EXPECT_FALSE(change(holder, position, QPointF(3, 3)));
    gestureEndedFor(&holder);
    EXPECT_TRUE(change(holder, position, QPointF(4, 4)));
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(0, 0));
}

// An undo in the middle of a gesture must still get its redo step, and the gesture's later
// changes must not fold into the step that was undone.
TEST_F(UndoGrouping, UndoDuringAGestureKeepsRedoAndEndsTheGesture)
{
    holder.gesture = true;
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    EXPECT_FALSE(change(holder, position, QPointF(2, 2)));
    undo.undo();
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(0, 0));
    ASSERT_TRUE(undo.canRedo());
    EXPECT_EQ(undo.redoActionName(), localized(position));
    // The gesture flag is still set and gestureEndedFor was not called, so it is the undo that
    // makes this a new step. Its old value is (0, 0), as the next undo shows.
    EXPECT_TRUE(change(holder, position, QPointF(7, 7)));
    undo.undo();
    EXPECT_EQ(holder.value(position).toPointF(), QPointF(0, 0));

    // Likewise a redo during a drag, and an undo of another object's step.
    Holder other(undo);
    change(other, position, QPointF(9, 9));
    press();
    EXPECT_TRUE(change(holder, position, QPointF(1, 1)));
    undo.undo();
    EXPECT_TRUE(change(holder, position, QPointF(2, 2)));
    release();
}

TEST_F(UndoGrouping, AStepWithANameKeepsIt)
{
    undo.beginUndoGrouping();
    undo.setActionName(QStringLiteral("Move Holder"));
    holder.setValue(position, QPointF(1, 1));
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Move Holder"));
}

TEST_F(UndoGrouping, AGoneTargetIsNeitherKeptNorCalled)
{
    auto doomed = std::make_unique<Holder>(undo);
    press();
    change(*doomed, position, QPointF(1, 1));
    doomed.reset();
    // The newcomer may be given the address the first holder had, with the same key and button,
    // yet its change must not merge into the dead holder's step. That step still counts, so two
    // are undone.
    auto newcomer = std::make_unique<Holder>(undo);
    EXPECT_TRUE(change(*newcomer, position, QPointF(2, 2)));
    release();
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(UndoGrouping, ASelectorStepIsNamedAfterTheSelector)
{
    bool undone = false;
    undo.beginUndoGrouping();
    registerUndoWithTarget(undo, &holder, QStringLiteral("setTextureName:"), [&undone] { undone = true; });
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoActionName(), localized(QStringLiteral("setTextureName:")));
    undo.undo();
    EXPECT_TRUE(undone);
}

}  // namespace
