#include "library/effects/VXShadeDescription.h"

#include "library/effects/VXAdjustableBlendFilter.h"

VXShadeDescription::VXShadeDescription(const QString &shadeURL, const QString &blendMode, double intensity)
    : VXFrameImageDescription(shadeURL)
    , m_blendMode(VXAdjustableBlendFilter::verifiedBlendMode(blendMode))
    , m_intensity(intensity)
{
}
