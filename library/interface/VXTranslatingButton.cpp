/*
 * Looks up a button's text and tool tip by their current wording; an empty tool tip stays empty.
 */
#include "library/interface/VXTranslatingButton.h"

#include "library/resources/LocalizedText.h"

void VXTranslatingButton::awakeFromNib()
{
    const QString table = QStringLiteral("Controls");
    setText(QVXExtension::localizedForTable(text(), table));
    if (!toolTip().isEmpty())
        setToolTip(QVXExtension::localizedForTable(toolTip(), table));
}
