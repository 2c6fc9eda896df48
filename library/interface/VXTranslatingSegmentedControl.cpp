#include "library/foundation/VXTranslatingSegmentedControl.h"

#include "Tessarine/views/VXTranslatedSegmentedControl.h"
#include "library/foundation/NSString+Localization.h"

void VXTranslatingSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    Tessarine::VXTranslatedSegmentedControl::translateLabels(*this, [](const QString &label) {
        return QVXExtension::localizedForTable(label, QStringLiteral("Controls"));
    });
}
