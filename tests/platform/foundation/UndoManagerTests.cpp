#include "platform/foundation/UndoManager.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/NotificationCenter.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::foundation::LogCapture;
using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::UndoManager;
using testsupport::runOnePass;

namespace {

// A value whose setter registers its own inverse, as the models do: redo comes from the steps
// registered while undoing.
struct Value {
    UndoManager *undoManager = nullptr;
    int value = 0;
    std::vector<int> history;

    void set(int newValue)
    {
        const int oldValue = value;
        undoManager->registerUndo(this, [this, oldValue] { set(oldValue); });
        value = newValue;
        history.push_back(newValue);
    }
};

class UndoManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.undoManager = &undoManager;
        b.undoManager = &undoManager;
    }
    void TearDown() override { runOnePass(); }

    // Undoes (or redoes) for as long as possible; how many steps that took.
    int stepsUntilExhausted(bool (UndoManager::*possible)() const, void (UndoManager::*play)())
    {
        int steps = 0;
        for (; (undoManager.*possible)(); ++steps)
            (undoManager.*play)();
        return steps;
    }

    UndoManager undoManager;
    Value a;
    Value b;
};

TEST_F(UndoManagerTest, UndoAndRedoWalkTheStacks)
{
    EXPECT_FALSE(undoManager.canUndo());
    a.set(1);
    runOnePass();
    a.set(2);
    runOnePass();

    undoManager.undo();
    EXPECT_EQ(a.value, 1);
    EXPECT_TRUE(undoManager.canRedo());
    undoManager.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_FALSE(undoManager.canUndo());
    undoManager.undo();  // nothing left: no change
    EXPECT_EQ(a.value, 0);

    undoManager.redo();
    EXPECT_EQ(a.value, 1);
    undoManager.redo();
    EXPECT_EQ(a.value, 2);
    EXPECT_FALSE(undoManager.canRedo());

    undoManager.undo();
    EXPECT_EQ(a.value, 1);
}

TEST_F(UndoManagerTest, OneEventPassIsOneGroup)
{
    a.set(1);
    b.set(5);
    a.set(2);
    EXPECT_EQ(undoManager.groupingLevel(), 1);
    EXPECT_TRUE(undoManager.canUndo());
    runOnePass();
    EXPECT_EQ(undoManager.groupingLevel(), 0);
    a.set(3);
    runOnePass();

    undoManager.undo();
    EXPECT_EQ(a.value, 2);
    undoManager.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    // Undo ran the group newest first.
    EXPECT_EQ(a.history, (std::vector<int>{1, 2, 3, 2, 1, 0}));

    undoManager.redo();
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 5);
}

TEST_F(UndoManagerTest, UndoInTheSameEventClosesTheEventGroupFirst)
{
    a.set(1);
    undoManager.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(undoManager.groupingLevel(), 0);
    undoManager.redo();
    EXPECT_EQ(a.value, 1);
}

TEST_F(UndoManagerTest, NewChangeClearsRedoButChangesWhileRedoingDoNot)
{
    a.set(1);
    runOnePass();
    a.set(2);
    runOnePass();
    undoManager.undo();
    undoManager.undo();
    undoManager.redo();  // its registration goes to the undo stack, redo keeps the second step
    EXPECT_TRUE(undoManager.canRedo());
    EXPECT_TRUE(undoManager.canUndo());

    b.set(7);
    runOnePass();
    EXPECT_FALSE(undoManager.canRedo());
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 0);
}

TEST_F(UndoManagerTest, UndoingAndRedoingStatesAreVisibleToSteps)
{
    struct Seen {
        bool undoing;
        bool redoing;
    };
    std::vector<Seen> seen;
    std::function<void()> step = [&] {
        seen.push_back({undoManager.isUndoing(), undoManager.isRedoing()});
        undoManager.registerUndo(this, step);
    };
    undoManager.registerUndo(this, step);
    undoManager.undo();
    undoManager.redo();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].undoing && !seen[0].redoing);
    EXPECT_TRUE(!seen[1].undoing && seen[1].redoing);
    EXPECT_FALSE(undoManager.isUndoing() || undoManager.isRedoing());
}

TEST_F(UndoManagerTest, ExplicitGroupsNestIntoOne)
{
    undoManager.setGroupsByEvent(false);
    undoManager.beginUndoGrouping();
    a.set(1);
    undoManager.beginUndoGrouping();
    EXPECT_EQ(undoManager.groupingLevel(), 2);
    b.set(2);
    undoManager.setActionName("Merge");
    undoManager.endUndoGrouping();
    a.set(3);
    undoManager.endUndoGrouping();
    undoManager.beginUndoGrouping();
    b.set(4);
    undoManager.endUndoGrouping();

    undoManager.undo();
    EXPECT_EQ(b.value, 2);
    EXPECT_EQ(undoManager.undoActionName(), "Merge");
    undoManager.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 0);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(UndoManagerTest, MisuseIsIgnoredWithoutLosingState)
{
    LogCapture log;
    undoManager.setGroupsByEvent(false);
    a.set(1);  // outside any group: not recorded
    EXPECT_FALSE(undoManager.canUndo());
    undoManager.endUndoGrouping();  // never begun
    EXPECT_EQ(undoManager.groupingLevel(), 0);

    undoManager.beginUndoGrouping();
    a.set(2);
    undoManager.endUndoGrouping();
    undoManager.beginUndoGrouping();
    undoManager.beginUndoGrouping();
    undoManager.undo();  // two groups open: refused
    EXPECT_EQ(a.value, 2);
    undoManager.endUndoGrouping();
    undoManager.undo();  // one (empty) group open: it is closed and dropped, then undo goes on
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(undoManager.groupingLevel(), 0);
    EXPECT_EQ(log.lines().size(), 3);
    EXPECT_TRUE(log.contains("Warning: an undo step was registered outside any undo group"));
}

// A drag opens a group on mouse down and closes it on mouse up, several passes later: the
// event's group must stay open around it and close on the pass after.
TEST_F(UndoManagerTest, ExplicitGroupSpanningPassesStaysOneStep)
{
    undoManager.beginUndoGrouping();
    EXPECT_EQ(undoManager.groupingLevel(), 2);
    a.set(1);
    runOnePass();
    a.set(2);
    runOnePass();
    EXPECT_EQ(undoManager.groupingLevel(), 2);
    undoManager.endUndoGrouping();
    EXPECT_EQ(undoManager.groupingLevel(), 1);
    runOnePass();
    EXPECT_EQ(undoManager.groupingLevel(), 0);

    undoManager.undo();
    EXPECT_EQ(a.value, 0);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(UndoManagerTest, ActionNames)
{
    EXPECT_EQ(undoManager.undoActionName(), "");
    a.set(1);
    EXPECT_EQ(undoManager.undoActionName(), "");  // the open group is the one named
    undoManager.setActionName("Move");
    EXPECT_EQ(undoManager.undoActionName(), "Move");
    runOnePass();
    b.set(1);
    undoManager.setActionName("Resize");
    runOnePass();
    EXPECT_EQ(undoManager.undoActionName(), "Resize");

    QString redoNameWhileUndoing;
    undoManager.registerUndo(this, [&] { redoNameWhileUndoing = undoManager.redoActionName(); });
    undoManager.setActionName("Rotate");
    undoManager.undo();
    // The group being built for redo carries the undone group's name until a step renames it.
    EXPECT_EQ(redoNameWhileUndoing, "Rotate");
    EXPECT_EQ(undoManager.undoActionName(), "Resize");
    EXPECT_EQ(undoManager.redoActionName(), "");  // that undo registered nothing: no redo step

    undoManager.undo();
    EXPECT_EQ(undoManager.redoActionName(), "Resize");
    EXPECT_EQ(undoManager.undoActionName(), "Move");

    // Disabled registration must not rename an older group.
    undoManager.disableUndoRegistration();
    undoManager.setActionName("Loading");
    undoManager.enableUndoRegistration();
    EXPECT_EQ(undoManager.undoActionName(), "Move");
}

TEST_F(UndoManagerTest, DisabledRegistrationIsCounted)
{
    undoManager.disableUndoRegistration();
    undoManager.disableUndoRegistration();
    a.set(1);
    undoManager.enableUndoRegistration();
    EXPECT_FALSE(undoManager.isUndoRegistrationEnabled());
    a.set(2);
    undoManager.enableUndoRegistration();
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    EXPECT_FALSE(undoManager.canUndo());

    {
        LogCapture log;
        undoManager.enableUndoRegistration();  // one too many: stays enabled
        EXPECT_TRUE(log.contains("Warning: undo registration was enabled more often than disabled"));
    }
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    a.set(3);
    runOnePass();
    undoManager.undo();
    EXPECT_EQ(a.value, 2);

    // Undo with registration off runs the step but records no redo.
    a.set(4);
    runOnePass();
    undoManager.disableUndoRegistration();
    undoManager.undo();
    EXPECT_EQ(a.value, 2);
    EXPECT_FALSE(undoManager.canRedo());
}

TEST_F(UndoManagerTest, RemoveAllActionsClearsAndEnables)
{
    a.set(1);
    runOnePass();
    a.set(2);
    runOnePass();
    undoManager.undo();
    undoManager.disableUndoRegistration();
    undoManager.removeAllActions();
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_FALSE(undoManager.canRedo());
    EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    a.set(3);
    runOnePass();
    undoManager.undo();
    EXPECT_EQ(a.value, 1);
}

// An object kept alive only by its steps, as a removed holder is: going away, it removes its
// steps from the manager.
class HeldByItsSteps {
public:
    HeldByItsSteps(UndoManager &undoManager, int &destroyed) : m_undoManager(undoManager), m_destroyed(destroyed) {}
    ~HeldByItsSteps()
    {
        m_undoManager.removeAllActionsWithTarget(this);
        ++m_destroyed;
    }

private:
    UndoManager &m_undoManager;
    int &m_destroyed;
};

// A change whose undo step holds a new such object; undoing it registers a redo step that holds
// the object in turn.
void registerStepHoldingItsObject(UndoManager &undoManager, int &destroyed)
{
    auto held = std::make_shared<HeldByItsSteps>(undoManager, destroyed);
    undoManager.registerUndo(held.get(), [&undoManager, held] { undoManager.registerUndo(held.get(), [held] {}); });
}

// Emptying a stack lets the last steps holding such objects go; their destructors then reach into
// the stack being emptied (freed memory, unless it is emptied before its steps go).
TEST_F(UndoManagerTest, StacksEmptiedUnderStepsWhoseObjectsRemoveTheirOwnSteps)
{
    int destroyed = 0;
    // Its undo step holds the object, and so does the redo step undoing it registers.
    const auto registerHeld = [&] {
        registerStepHoldingItsObject(undoManager, destroyed);
        undoManager.registerUndo(&a, [] {});
        runOnePass();
    };
    registerHeld();
    registerHeld();
    undoManager.undo();
    ASSERT_TRUE(undoManager.canRedo());
    registerHeld();  // a new change empties the redo stack
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(undoManager.canRedo());

    registerHeld();
    undoManager.undo();
    undoManager.removeAllActions();
    EXPECT_EQ(destroyed, 4);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_FALSE(undoManager.canRedo());
    a.set(1);
    runOnePass();
    EXPECT_TRUE(undoManager.canUndo());
}

// Levels of undo drop the oldest groups as new ones close and when the level is lowered; objects
// held only by the dropped steps go and reach into the stack being trimmed.
TEST_F(UndoManagerTest, LevelsOfUndoDropGroupsWhoseObjectsRemoveTheirOwnSteps)
{
    int destroyed = 0;
    undoManager.setLevelsOfUndo(2);
    for (int value = 1; value <= 4; ++value) {
        registerStepHoldingItsObject(undoManager, destroyed);
        a.set(value);
        runOnePass();
    }
    EXPECT_EQ(destroyed, 2);
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(a.value, 2);
    EXPECT_FALSE(undoManager.canUndo());

    undoManager.setLevelsOfUndo(1);  // the redo of the newest change goes
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(stepsUntilExhausted(&UndoManager::canRedo, &UndoManager::redo), 1);
    EXPECT_EQ(a.value, 3);
    EXPECT_EQ(stepsUntilExhausted(&UndoManager::canUndo, &UndoManager::undo), 1);
    EXPECT_EQ(a.value, 2);
}

TEST_F(UndoManagerTest, RemoveAllActionsWithTarget)
{
    a.set(1);
    b.set(1);
    runOnePass();
    b.set(2);
    runOnePass();
    a.set(2);
    runOnePass();

    undoManager.removeAllActionsWithTarget(&a);
    // The group holding only a's step is gone; the mixed one keeps b's step.
    undoManager.undo();
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(a.value, 2);
    undoManager.undo();
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 2);
    EXPECT_FALSE(undoManager.canUndo());
}

// Removing a target's steps lets go of an object only they held; its destructor removes its own
// steps from the same group while the first removal is under way.
TEST_F(UndoManagerTest, RemovingATargetsStepsReleasesObjectsThatRemoveTheirOwn)
{
    int destroyed = 0;
    {
        auto held = std::make_shared<HeldByItsSteps>(undoManager, destroyed);
        undoManager.registerUndo(held.get(), [] {});
        undoManager.registerUndo(&a, [held] {});
        undoManager.registerUndo(held.get(), [] {});
    }
    b.set(1);
    runOnePass();
    undoManager.removeAllActionsWithTarget(&a);
    EXPECT_EQ(destroyed, 1);
    // Only b's step is left.
    EXPECT_EQ(stepsUntilExhausted(&UndoManager::canUndo, &UndoManager::undo), 1);
    EXPECT_EQ(b.value, 0);
}

// An object that goes away while its group is being undone removes its steps; the steps of the
// same group that have not run yet must not call it.
TEST_F(UndoManagerTest, StepsOfATargetRemovedDuringUndoAreNotRun)
{
    int doomed = 0;
    bool removed = false;
    bool calledAfterRemoval = false;
    undoManager.registerUndo(&doomed, [&] { calledAfterRemoval = removed; });
    undoManager.registerUndo(&b, [&] {
        undoManager.removeAllActionsWithTarget(&doomed);
        removed = true;
    });
    undoManager.undo();
    EXPECT_TRUE(removed);
    EXPECT_FALSE(calledAfterRemoval);
    EXPECT_FALSE(undoManager.canRedo());
}

TEST_F(UndoManagerTest, LevelsOfUndoDropTheOldestGroups)
{
    undoManager.setLevelsOfUndo(3);
    for (int value = 1; value <= 5; ++value) {
        a.set(value);
        runOnePass();
    }
    EXPECT_EQ(stepsUntilExhausted(&UndoManager::canUndo, &UndoManager::undo), 3);
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(stepsUntilExhausted(&UndoManager::canRedo, &UndoManager::redo), 3);
    EXPECT_EQ(a.value, 5);

    undoManager.setLevelsOfUndo(1);
    undoManager.undo();
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_EQ(a.value, 4);
}

// A document counts changes from these notifications to know whether it is edited.
TEST_F(UndoManagerTest, NotificationsTrackTheChangeCount)
{
    int changeCount = 0;
    int checkpoints = 0;
    QObject owner;
    auto &center = NotificationCenter::defaultCenter();
    center.addObserver(UndoManager::didCloseUndoGroupNotification, &undoManager,
                       [&](const Notification &) { ++changeCount; }, &owner);
    center.addObserver(UndoManager::didUndoChangeNotification, &undoManager,
                       [&](const Notification &) { --changeCount; }, &owner);
    center.addObserver(UndoManager::didRedoChangeNotification, &undoManager,
                       [&](const Notification &) { ++changeCount; }, &owner);
    center.addObserver(UndoManager::checkpointNotification, &undoManager,
                       [&](const Notification &) { ++checkpoints; }, &owner);

    a.set(1);
    runOnePass();
    EXPECT_EQ(changeCount, 1);
    a.set(2);
    runOnePass();
    undoManager.beginUndoGrouping();  // an empty group is no change
    undoManager.endUndoGrouping();
    runOnePass();
    EXPECT_EQ(changeCount, 2);
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(changeCount, 0);
    undoManager.redo();
    EXPECT_EQ(changeCount, 1);
    EXPECT_GT(checkpoints, 0);

    UndoManager other;
    Value c;
    c.undoManager = &other;
    c.set(1);
    runOnePass();
    EXPECT_EQ(changeCount, 1);  // another manager's changes are not this document's
}

TEST(UndoManagerLifetime, DestroyedBeforeItsEventGroupClosesIsHarmless)
{
    auto undoManager = std::make_unique<UndoManager>();
    undoManager->registerUndo(nullptr, [] {});
    undoManager.reset();
    runOnePass();
}

}  // namespace
