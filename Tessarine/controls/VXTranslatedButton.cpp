/*
 * Replaces the button's three texts with their translations on waking and then sets the flag, so a
 * second wake translates nothing again.
 */
#include "Tessarine/controls/VXTranslatedButton.h"

#include "Tessarine/controls/VXTranslatedText.h"

namespace Tessarine {

void VXTranslatedButton::awakeFromNib()
{
    Button::awakeFromNib();
    if (m_localized)
        return;
    setTitle(translatedFromMainBundle(title()));
    setAlternateTitle(translatedFromMainBundle(alternateTitle()));
    setToolTip(translatedFromMainBundle(toolTip()));
    updateGeometry();
    m_localized = true;
}

}  // namespace Tessarine
