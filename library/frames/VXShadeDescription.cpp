/*
 * Passes the picture's URL to the base class and stores the intensity as given, without clamping
 * it.
 */
#include "library/frames/VXShadeDescription.h"

#include "library/compositing/VXAdjustableBlendFilter.h"

VXShadeDescription::VXShadeDescription(const QString &shadeURL, const QString &blendMode, double intensity)
    : VXFrameImageDescription(shadeURL)
    , m_blendMode(VXAdjustableBlendFilter::verifiedBlendMode(blendMode))
    , m_intensity(intensity)
{
}
