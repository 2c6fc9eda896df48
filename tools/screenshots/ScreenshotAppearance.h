#pragma once

#include <QPalette>

// The two looks every page is photographed in. Switching sets the program's palette, which is
// what the platform's appearance reads, so views built afterwards draw light or dark.
namespace ScreenshotAppearance {

enum class Look { Light, Dark };

QString suffix(Look look);
QPalette palette(Look look);
// Sets the palette and has the shared appearance look again.
void apply(Look look);

}  // namespace ScreenshotAppearance
