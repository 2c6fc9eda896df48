#include "Tessarine/controls/VXTranslatedLabel.h"

#include "Tessarine/controls/VXControlFrame.h"

namespace Tessarine {

void VXTranslatedLabel::awakeFromNib()
{
    TextField::awakeFromNib();
    if (m_localized)
        return;
    setStringValue(VXControlFrame::translatedFromMainBundle(stringValue()));
    setPlaceholderString(VXControlFrame::translatedFromMainBundle(placeholderString()));
    setToolTip(VXControlFrame::translatedFromMainBundle(toolTip()));
    updateGeometry();
    m_localized = true;
}

}  // namespace Tessarine
