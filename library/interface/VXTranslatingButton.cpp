#include "library/foundation/VXTranslatingButton.h"

#include "library/foundation/NSString+Localization.h"

void VXTranslatingButton::awakeFromNib()
{
    const QString table = QStringLiteral("Controls");
    setText(QVXExtension::localizedForTable(text(), table));
    if (!toolTip().isEmpty())
        setToolTip(QVXExtension::localizedForTable(toolTip(), table));
}
