/*
 * Translates a box's title and tool tip once after loading, so that waking again does not
 * translate the translations.
 */
#include "Tessarine/controls/VXTranslatedBox.h"

#include "Tessarine/controls/VXTranslatedText.h"

namespace Tessarine {

void VXTranslatedBox::awakeFromNib()
{
    Box::awakeFromNib();
    if (m_localized)
        return;
    setTitle(translatedFromMainBundle(title()));
    setToolTip(translatedFromMainBundle(toolTip()));
    m_localized = true;
}

}  // namespace Tessarine
