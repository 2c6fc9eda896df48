/*
 * Looks up the field's text, placeholder and tool tip once on waking; a flag already set makes it
 * return before any lookup.
 */
#include "Tessarine/controls/VXTranslatedLabel.h"

#include "Tessarine/controls/VXTranslatedText.h"

namespace Tessarine {

void VXTranslatedLabel::awakeFromNib()
{
    TextField::awakeFromNib();
    if (m_localized)
        return;
    setStringValue(translatedFromMainBundle(stringValue()));
    setPlaceholderString(translatedFromMainBundle(placeholderString()));
    setToolTip(translatedFromMainBundle(toolTip()));
    updateGeometry();
    m_localized = true;
}

}  // namespace Tessarine
