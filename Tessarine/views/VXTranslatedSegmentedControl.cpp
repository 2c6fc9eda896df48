#include "Tessarine/views/VXTranslatedSegmentedControl.h"

#include "Tessarine/controls/VXTranslatedText.h"

namespace Tessarine {

void VXTranslatedSegmentedControl::awakeFromNib()
{
    SegmentedControl::awakeFromNib();
    if (m_localized)
        return;
    translateLabels(*this, translatedFromMainBundle);
    if (!toolTip().isEmpty())
        setToolTip(translatedFromMainBundle(toolTip()));
    m_localized = true;
}

void VXTranslatedSegmentedControl::translateLabels(SegmentedControl &control,
                                                   const std::function<QString(const QString &)> &translation)
{
    for (int segment = 0; segment < control.segmentCount(); ++segment) {
        const QString label = control.labelForSegment(segment);
        if (!label.isEmpty())
            control.setLabel(translation(label), segment);
    }
}

}  // namespace Tessarine
