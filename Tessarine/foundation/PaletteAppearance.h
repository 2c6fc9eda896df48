#pragma once

class QWidget;

namespace Tessarine {

class QVXPalette;

// Gives the widget the look of its own palette where the look it inherits differs, and none of
// its own where they agree.
void matchOwnPaletteAppearance(QWidget &widget, const QVXPalette &own);

}  // namespace Tessarine
