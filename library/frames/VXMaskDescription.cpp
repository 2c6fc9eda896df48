/*
 * Chooses the internal mask file, merges its geometry with an external mask's and joins the two
 * pictures on demand. The base class constructor reads the internal mask's options first, so the
 * constructor body can compare both sets before it overwrites them. The joined picture then takes
 * the internal picture's place in the inherited cache.
 */
#include "library/frames/VXMaskDescription.h"

#include "library/compositing/VXCombineMaskFilter.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"

#include "platform/imaging/ImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QVector2D>

#include <algorithm>

QString VXMaskDescription::internalURLFor(const std::optional<QString> &externalMaskURL,
                                          const std::optional<QString> &internalMaskURL)
{
    if (internalMaskURL || !externalMaskURL)
        return internalMaskURL.value_or(QString());
    // Two steps up from the file: "/p/Outer/a.png" lies in "/p/Outer", which gives the package
    // "/p".
    const QString package = QFileInfo(QFileInfo(*externalMaskURL).path()).path();
    const QString folder = QVXExtension::directoryForResourceType(QStringLiteral("FRM-I")).value_or(QString());
    return QVXExtension::URLForImageResourceIn(package, QStringLiteral("FRM-I#000#"), folder, std::nullopt)
        .value_or(QString());
}

VXMaskDescription::VXMaskDescription(const std::optional<QString> &externalMaskURL,
                                     const std::optional<QString> &internalMaskURL)
    : VXFrameImageDescription(internalURLFor(externalMaskURL, internalMaskURL))
    , m_externalMaskURL(externalMaskURL)
{
    if (!m_externalMaskURL)
        return;
    const PartOptions external = optionsFromString(QVXExtension::resourceInfo(*m_externalMaskURL).options);
    // This copy must be taken before setOptions below replaces the internal mask's values with the
    // joined ones.
    const PartOptions internal = options();
    // External width 20 over internal width 10 gives scale 2, the factor later handed to the
    // combine filter.
    m_scale = external.width / internal.width;
    m_innerCornerWidth = std::max(internal.corner, internal.width);
    PartOptions joined;
    joined.corner = std::max(external.corner, internal.corner);
    joined.repeatX = std::max(external.repeatX, internal.repeatX);
    joined.repeatY = std::max(external.repeatY, internal.repeatY);
    joined.width = external.width;
    setOptions(joined);
}

platform::imaging::Image VXMaskDescription::image()
{
    if (!m_externalMaskURL)
        return VXFrameImageDescription::image();
    if (!cachedImage().isNull())
        return cachedImage();
    // The joined picture keeps the timer the internal picture's reading started, so it goes when
    // that runs out.
    const platform::imaging::Image internal = VXFrameImageDescription::image();
    const QImage externalBitmap = platform::imaging::ImageFile::decode(*m_externalMaskURL);
    if (internal.isNull() || externalBitmap.isNull())
        return {};
    VXCombineMaskFilter combine;
    combine.setValue(VXFilter::imageKey, QVariant::fromValue(internal));
    combine.setValue(VXFilter::backgroundKey, QVariant::fromValue(platform::imaging::Image::fromBitmap(externalBitmap)));
    combine.setValue(QStringLiteral("inputScale"), m_scale);
    combine.setValue(QStringLiteral("inputCornerRadius"), QVector2D(float(m_innerCornerWidth), float(m_innerCornerWidth)));
    // The base class has just cached the internal picture alone; this overwrites it, so later
    // calls return the joined one without decoding either file.
    setCachedImage(combine.outputImage());
    return cachedImage();
}
