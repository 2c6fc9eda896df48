#include "Tessarine/controls/VXTranslatedBox.h"

#include "Tessarine/controls/VXControlFrame.h"

namespace Tessarine {

void VXTranslatedBox::awakeFromNib()
{
    Box::awakeFromNib();
    if (m_localized)
        return;
    setTitle(VXControlFrame::translatedFromMainBundle(title()));
    setToolTip(VXControlFrame::translatedFromMainBundle(toolTip()));
    m_localized = true;
}

}  // namespace Tessarine
