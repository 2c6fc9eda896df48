#include "Tessarine/views/VXUndoForwarder.h"

namespace Tessarine {

VXUndoForwarder::~VXUndoForwarder()
{
    // Steps naming this forwarder must never call it back once it is gone.
    if (undoManager)
        undoManager->removeAllActionsWithTarget(this);
}

void VXUndoForwarder::undoBlock(const StoredUndo& storedUndo) const
{
    if (storedUndo.block())
        storedUndo.block()();
}

void VXUndoForwarder::registerUndo(std::shared_ptr<const StoredUndo> storedUndo) const
{
    if (!storedUndo || !undoManager)
        return;
    undoManager->registerUndo(this, [this, storedUndo] { undoBlock(*storedUndo); });
    undoManager->setActionName(storedUndo->name());
}

}  // namespace Tessarine
