#include "Tessarine/views/VXTranslatedSegmentedControl.h"

#include "Tessarine/controls/VXTranslatedText.h"

namespace Tessarine {

void VXTranslatedSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    if (m_localized)
        return;
    for (int segment = 0; segment < segmentCount(); ++segment) {
        const QString label = labelForSegment(segment);
        if (!label.isEmpty())
            setLabel(translatedFromMainBundle(label), segment);
    }
    if (!toolTip().isEmpty())
        setToolTip(translatedFromMainBundle(toolTip()));
    m_localized = true;
}

}  // namespace Tessarine
