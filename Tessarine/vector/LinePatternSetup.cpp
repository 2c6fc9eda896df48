/*
 * Forwards to the shared catalogue, which fills the pop-up; no state is kept here.
 */
#include "Tessarine/vector/LinePatternSetup.h"

#include "Tessarine/vector/VXLinePatternCatalog.h"

namespace Tessarine {

void VXLineSetupPatternButton(platform::controls::PopUpButton *button)
{
    if (button)
        kVXSharedLinePatternCatalog().fillPopupButton(*button);
}

}  // namespace Tessarine
