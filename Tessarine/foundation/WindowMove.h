#pragma once

#include <functional>

class QWidget;

namespace Tessarine {

// Moves a view's window with the pointer, the way the desktop moves a window by its title bar:
// a press on a view whose background may move the window hands the rest of the drag to the
// window system. Main thread only.
class WindowMove {
public:
    // Asks the window system to move the view's top-level window from the current press.
    // Answers whether the request was made (a hidden window, or one the platform cannot move by
    // request, is not moved).
    static bool begin(QWidget *view);

    // Receives the requests instead of the window system (for tests); an empty one restores it.
    static void setHandler(std::function<bool(QWidget *window)> handler);
};

}  // namespace Tessarine
