#include "Tessarine/views/VXTranslatedPopUpButton.h"

#include "Tessarine/controls/VXTranslatedText.h"

#include <QAction>

namespace Tessarine {

void VXTranslatedPopUpButton::awakeFromNib()
{
    PopUpButton::awakeFromNib();
    if (m_localized)
        return;
    for (QAction *item : itemArray())
        item->setText(translatedFromMainBundle(item->text()));
    if (!toolTip().isEmpty())
        setToolTip(translatedFromMainBundle(toolTip()));
    m_localized = true;
}

}  // namespace Tessarine
