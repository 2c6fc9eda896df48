#pragma once

#include "platform/appkit/ColourPanelChoices.h"
#include "platform/foundation/Color.h"

#include <QColor>
#include <QColorDialog>

namespace platform::appkit {

// The one colour panel of the program: a floating, non-modal colour dialog shared by every
// colour well. The person's changes are told by choices(), as its continuous flag says.
namespace ColourPanel {
QColorDialog &shared();
ColourPanelChoices &choices();
// Shows the shared panel with a colour, alpha included.
void orderFront(const QColor &colour);
void orderFront(const foundation::Color &colour);
// The panel's colour as our colour value: a device colour, as the panel works in 16 bits.
foundation::Color currentColour();
}

}  // namespace platform::appkit
