#include "Tessarine/views/VXTranslatingTabView.h"

#include "Tessarine/foundation/LocalizedText.h"

#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Bundle.h"

namespace Tessarine {

using platform::foundation::Bundle;

void VXTranslatingTabView::awakeFromNib()
{
    TabView::awakeFromNib();
    const QString table = QStringLiteral("Controls");
    for (platform::controls::TabViewItem *item : items()) {
        std::optional<QString> translation = localizedIfExists(item->label(), Bundle::framework(), table);
        if (!translation && &Bundle::main() != &Bundle::framework())
            translation = localizedIfExists(item->label(), Bundle::main(), table);
        item->setLabel(translation.value_or(item->label()));
    }
}

}  // namespace Tessarine
