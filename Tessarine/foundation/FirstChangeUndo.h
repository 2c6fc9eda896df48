#pragma once

#include "platform/foundation/UndoManager.h"

#include <QString>

#include <functional>

namespace Tessarine {

// Continuous changes (a drag, a slider, repeated key presses) register one undo step per action
// name and user gesture instead of one per change. Call it before each change; only the first
// call with an action name in a gesture registers. A gesture ends at the next left mouse button
// press or release, the next key press or release, or when the program stops being the active
// one (a click in another program).
//
// The gesture is shared by every undo manager and target in the process: two controls using one
// action name in one gesture register one step between them. Main thread only.
void registerFirstChange(platform::foundation::UndoManager &undoManager, const void *target,
                         const QString &actionName, std::function<void()> undoAction);

// The same with a typed target handed to the handler when the step is undone (or redone).
template <typename Target, typename Handler>
void registerFirstChange(platform::foundation::UndoManager &undoManager, Target *target,
                         const QString &actionName, Handler handler)
{
    registerFirstChange(undoManager, static_cast<const void *>(target), actionName,
                        std::function<void()>([target, handler = std::move(handler)] { handler(target); }));
}

}  // namespace Tessarine
