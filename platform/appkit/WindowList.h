#pragma once

#include <QList>

class QWidget;

namespace platform::appkit {

// The window a view is in: its top-level widget, or null for a loose view (a widget without
// parent that is no Window and has never been shown).
QWidget *windowOf(const QWidget *view);
// The program's visible windows in the order they were first shown.
QList<QWidget *> windowList();
// The window a sheet is shown on: the view's window; when there is no view or it is in no
// window, the active window; else the first visible window; null when no window is visible.
QWidget *windowForSheet(const QWidget *view);

}  // namespace platform::appkit
