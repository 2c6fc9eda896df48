#include "Tessarine/controls/VXTranslatedButton.h"

#include "Tessarine/controls/VXControlFrame.h"

namespace Tessarine {

void VXTranslatedButton::awakeFromNib()
{
    Button::awakeFromNib();
    if (m_localized)
        return;
    setTitle(VXControlFrame::translatedFromMainBundle(title()));
    setAlternateTitle(VXControlFrame::translatedFromMainBundle(alternateTitle()));
    setToolTip(VXControlFrame::translatedFromMainBundle(toolTip()));
    updateGeometry();
    m_localized = true;
}

}  // namespace Tessarine
