#include "Tessarine/views/VXUndoForwarder.h"

#include <gtest/gtest.h>

#include <type_traits>

using Tessarine::VXUndoForwarder;

static_assert(!std::is_default_constructible_v<VXUndoForwarder::StoredUndo>);

TEST(UndoForwarder, RunsTheStoredBlockOncePerUndo)
{
    platform::foundation::UndoManager manager;
    manager.setGroupsByEvent(false);
    VXUndoForwarder forwarder;
    forwarder.undoManager = &manager;
    int runs = 0;
    manager.beginUndoGrouping();
    forwarder.registerUndo(std::make_shared<VXUndoForwarder::StoredUndo>(QStringLiteral("Move"), [&] { ++runs; }));
    manager.endUndoGrouping();
    EXPECT_EQ(manager.undoActionName(), QStringLiteral("Move"));
    EXPECT_EQ(runs, 0);
    manager.undo();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager.canUndo());
}

TEST(UndoForwarder, AForwarderThatIsGoneIsNeverCalledBack)
{
    platform::foundation::UndoManager manager;
    manager.setGroupsByEvent(false);
    int runs = 0;
    {
        VXUndoForwarder forwarder;
        forwarder.undoManager = &manager;
        manager.beginUndoGrouping();
        forwarder.registerUndo(std::make_shared<VXUndoForwarder::StoredUndo>(QStringLiteral("Move"), [&] { ++runs; }));
        manager.endUndoGrouping();
    }
    manager.undo();
    EXPECT_EQ(runs, 0);
}
