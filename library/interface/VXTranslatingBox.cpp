#include "library/foundation/VXTranslatingBox.h"

#include "library/foundation/NSString+Localization.h"

void VXTranslatingBox::awakeFromNib()
{
    const QString table = QStringLiteral("Controls");
    setTitle(QVXExtension::localizedForTable(title(), table));
    if (!toolTip().isEmpty())
        setToolTip(QVXExtension::localizedForTable(toolTip(), table));
}
