#pragma once

namespace platform::controls {
class PopUpButton;
}

namespace Tessarine {

// Turns a pop-up into a chooser of a dash pattern: one picture item per pattern of the shared
// catalogue, its position as tag. A missing button does nothing. (Beside the cap, join and
// alignment set-ups of the controls, here because the catalogue belongs to the vector model.)
void VXLineSetupPatternButton(platform::controls::PopUpButton *button);

}  // namespace Tessarine
