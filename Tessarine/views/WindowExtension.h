#pragma once

// Pictures of the program's own windows. The desktop gives no window frame or shadow to
// picture, so with or without `includeShadow` a picture shows the window's contents.

#include "platform/appkit/Image.h"

#include <QImage>

#include <optional>

class QWidget;

namespace Tessarine {

// The shown window as it is on screen; a null image for a window not shown.
QImage windowCGImage(QWidget *window, bool includeShadow);
// windowCGImage() at the window's size; for a window not shown, its views drawn on the window's
// background colour; none for a window of no size.
std::optional<platform::appkit::Image> windowImage(QWidget *window, bool includeShadow);
// The window for a sheet about the view (see platform::appkit::windowForSheet).
QWidget *windowForSheet(const QWidget *view);

}  // namespace Tessarine
