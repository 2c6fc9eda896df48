#pragma once

#include <functional>

class QWidget;

namespace platform::foundation {
class UndoManager;
}

namespace platform::controls {

// The undo manager a view uses: the one its window's provider answers (a document window asks
// its document), else one that belongs to the window itself, made on first use and ending with
// the window. A widget outside any window has none.
namespace WindowUndo {
using Provider = std::function<foundation::UndoManager *()>;
// An empty provider returns the window to its own manager.
void setProvider(QWidget *window, Provider provider);
foundation::UndoManager *undoManager(const QWidget *view);
}

}  // namespace platform::controls
