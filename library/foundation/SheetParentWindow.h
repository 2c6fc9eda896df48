#pragma once

class QWidget;

namespace QVXExtension {

// The window a sheet is shown on: the view's window; when there is no view or it is in no
// window, the active window; else the first visible window; null when no window is visible.
QWidget *windowForSheetWithView(QWidget *view);

}  // namespace QVXExtension
