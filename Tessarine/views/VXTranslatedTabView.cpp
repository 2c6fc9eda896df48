#include "VXTranslatedTabView.h"

#include "Tessarine/foundation/LocalizedText.h"

#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"

namespace Tessarine {

VXTranslatedTabView::VXTranslatedTabView(QWidget *parent) : TabView(parent) {}

void VXTranslatedTabView::awakeFromNib()
{
    TabView::awakeFromNib();
    if (m_isLocalized)
        return;
    for (platform::controls::TabViewItem *item : items())
        item->setLabel(localized(item->label()));
    if (!toolTip().isEmpty())
        setToolTip(localized(toolTip()));
    m_isLocalized = true;
}

}  // namespace Tessarine
