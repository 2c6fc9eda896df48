/*
 * Looks up a box's title and tool tip by their current text; an empty tool tip stays empty.
 */
#include "library/interface/VXTranslatingBox.h"

#include "library/resources/LocalizedText.h"

void VXTranslatingBox::awakeFromNib()
{
    const QString table = QStringLiteral("Controls");
    setTitle(QVXExtension::localizedForTable(title(), table));
    if (!toolTip().isEmpty())
        setToolTip(QVXExtension::localizedForTable(toolTip(), table));
}
