#include "library/foundation/VXTranslatingSegmentedControl.h"

#include "library/foundation/NSString+Localization.h"

void VXTranslatingSegmentedControl::awakeFromNib()
{
    const QString table = QStringLiteral("Controls");
    for (int segment = 0; segment < segmentCount(); ++segment)
        setLabel(QVXExtension::localizedForTable(labelForSegment(segment), table), segment);
}
