#pragma once

#include <QColor>
#include <QColorDialog>

namespace platform::appkit {

// The one colour panel of the program: a floating, non-modal colour dialog shared by every
// colour well. Changes are reported through QColorDialog::currentColorChanged.
namespace ColourPanel {
QColorDialog &shared();
// Shows the shared panel with a colour, alpha included.
void orderFront(const QColor &colour);
}

}  // namespace platform::appkit
