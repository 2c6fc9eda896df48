#pragma once

#include <functional>

class QWidget;

namespace platform::appkit {

// Sheets on windows: a sheet is shown modal to its window, centred under the window's top edge,
// until it is ended; ending it hides it and runs the completion given when it began. A window has
// one sheet at a time: beginning another ends the one shown first.
namespace Sheets {
void begin(QWidget *window, QWidget *sheet, std::function<void()> completion = {});
// Ends the window's sheet; nothing when it shows none.
void end(QWidget *window);
// The sheet the window shows now, or null.
QWidget *attached(const QWidget *window);
}

}  // namespace platform::appkit
