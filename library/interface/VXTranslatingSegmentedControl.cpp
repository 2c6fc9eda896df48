/*
 * Runs the base class's loading step first, then gives translateLabels() a function that looks a
 * label up in the table.
 */
#include "library/interface/VXTranslatingSegmentedControl.h"

#include "Tessarine/views/VXTranslatedSegmentedControl.h"
#include "library/resources/LocalizedText.h"

void VXTranslatingSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    Tessarine::VXTranslatedSegmentedControl::translateLabels(*this, [](const QString &label) {
        return QVXExtension::localizedForTable(label, QStringLiteral("Controls"));
    });
}
