#include "library/frames/VXCombinedShadeDescription.h"

#include "library/compositing/VXCombineFilter.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/foundation/VXImageWriter.h"
#include "library/foundation/VXTempCleaner.h"

#include "platform/foundation/Log.h"

#include <QFile>

#include <algorithm>

namespace {

bool equalOrEitherZero(double a, double b)
{
    return a == b || a == 0 || b == 0;
}

VXCombineFilter &sharedCombineFilter()
{
    static VXCombineFilter filter;
    return filter;
}

}  // namespace

VXCombinedShadeDescription::VXCombinedShadeDescription(const QString &shadeURL, const QString &blendMode, double intensity)
    : VXShadeDescription(shadeURL, blendMode, intensity)
{
    const QString copy = VXTempCleaner::tempURLWithExtension(QStringLiteral("png")).value_or(QString());
    QFile source(shadeURL);
    if (copy.isEmpty() || !source.copy(copy))
        platform::foundation::Log::warning(QStringLiteral("Could not copy file '%1' to '%2 because of '%3'")
                                               .arg(shadeURL, copy, source.errorString()));
    moveImageFile(copy);
}

bool VXCombinedShadeDescription::geometryJoins(const VXFrameImageDescription &first, const VXFrameImageDescription &second)
{
    return first.width() == second.width() && equalOrEitherZero(first.corner(), second.corner())
           && equalOrEitherZero(first.repeatX(), second.repeatX()) && equalOrEitherZero(first.repeatY(), second.repeatY());
}

bool VXCombinedShadeDescription::canJoint(const VXShadeDescription &first, const VXShadeDescription *second)
{
    return second && first.blendMode() == second->blendMode() && VXCombineFilter::isCombinableBlendMode(first.blendMode())
           && geometryJoins(first, *second);
}

bool VXCombinedShadeDescription::canAddDescription(const VXShadeDescription &shade) const
{
    return blendMode() == shade.blendMode() && geometryJoins(*this, shade);
}

void VXCombinedShadeDescription::addDescription(VXShadeDescription &shade)
{
    double strongest = std::max(intensity(), shade.intensity());
    if (!(strongest > 0))
        strongest = 1;
    VXCombineFilter &combine = sharedCombineFilter();
    combine.setValue(QStringLiteral("blendMode"), blendMode());
    combine.setValue(VXFilter::backgroundKey, QVariant::fromValue(image()));
    combine.setValue(QStringLiteral("inputBackgroundIntensity"), intensity() / strongest);
    combine.setValue(VXFilter::imageKey, QVariant::fromValue(shade.image()));
    combine.setValue(VXFilter::intensityKey, shade.intensity() / strongest);
    setCachedImage(combine.outputImage());
    // The shared filter holds no pictures between joins.
    combine.setValue(VXFilter::backgroundKey, QVariant());
    combine.setValue(VXFilter::imageKey, QVariant());

    setIntensity(strongest);
    PartOptions joined = options();
    joined.repeatX = std::max(joined.repeatX, shade.repeatX());
    joined.repeatY = std::max(joined.repeatY, shade.repeatY());
    joined.corner = std::max(joined.corner, shade.corner());
    setOptions(joined);
    m_hasChanges = true;
    m_needsFixing = true;
}

void VXCombinedShadeDescription::fixImages()
{
    if (!m_needsFixing)
        return;
    setCachedImage(QVXExtension::fixedImage(cachedImage()));
    m_needsFixing = false;
}

void VXCombinedShadeDescription::clearCachedImage()
{
    stopCacheTimer();
    if (m_hasChanges) {
        VXImageWriter::saveCIImage(cachedImage(), imageURL());
        m_hasChanges = false;
    }
}
