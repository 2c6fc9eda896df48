// The image holder's description: the keys it reads from a package, each value's kind checked,
// and writes back with its picture, effects and overlay.
#include "application/holders/LMBasicImageholderView.h"

#include "application/package/LMDescriptionValues.h"
#include "application/package/LMImageLocator.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString keyName = QStringLiteral("image.name");
const QString keyLocation = QStringLiteral("image.location");
const QString keyType = QStringLiteral("image.type");
const QString keyInside = QStringLiteral("image.inside");
const QString keyImage = QStringLiteral("image");
const QString keyDisplayName = QStringLiteral("displayName");
const QString keyCloud = QStringLiteral("cloudId");
const QString keyFlipped = QStringLiteral("image.flipped");
const QString keyScale = QStringLiteral("image.scale");
const QString keyRotation = QStringLiteral("image.rotation");
const QString keyX = QStringLiteral("image.x");
const QString keyY = QStringLiteral("image.y");
const QString keyProtected = QStringLiteral("isProtected");
const QString keyEffects = QStringLiteral("effects");
const QString keyOverlayBlend = QStringLiteral("overlay.blend");
const QString keyOverlayIntensity = QStringLiteral("overlay.intensity");
const QString keyOverlayName = QStringLiteral("overlay.name");
const QString keyOverlayImage = QStringLiteral("overlay.image");
const QStringList ownKeys = {keyName,     keyLocation,  keyType,          keyInside,          keyImage,
                             keyDisplayName, keyCloud,  keyFlipped,       keyScale,           keyRotation,
                             keyX,        keyY,         keyProtected,     keyEffects,         keyOverlayBlend,
                             keyOverlayIntensity, keyOverlayName, keyOverlayImage};
constexpr int typeCount = 9;

VXCachedImage::Pointer cachedImageOf(const QVariant &value)
{
    return value.value<VXCachedImage::Pointer>();
}

}  // namespace

void LMBasicImageholderView::setupWithDictionary(const QVariantMap &description)
{
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;

    m_otherKeys = description;
    for (const QString &key : ownKeys)
        m_otherKeys.remove(key);

    m_imageName = LMDescriptionValues::text(description, keyName).value_or(QString());
    if (m_imageName.isEmpty())
        m_imageName = newImageName(QStringLiteral("x.jpg"));

    const std::optional<QString> path = pathForImageName(m_imageName);
    // A package's picture that is a named pipe, a socket or a device is never read: the holder
    // stays empty, and the log says why.
    if (!path) {
        if (const std::optional<QString> kind = LMImageLocator(bundle()).notRegularInPackage(m_imageName)) {
            platform::foundation::Log::warning(
                QStringLiteral("The picture %1 of the document %2 cannot be read: it is %3. Its holder stays empty.")
                    .arg(m_imageName, bundle(), *kind));
        }
    }
    const std::optional<double> storedLocation = LMDescriptionValues::number(description, keyLocation);
    if (storedLocation && *storedLocation >= 0 && *storedLocation <= 3 && std::floor(*storedLocation) == *storedLocation)
        m_imageLocation = int(*storedLocation);
    else
        m_imageLocation = path ? imageLocationForPath(path) : LMImageLocator::resource;

    if (const std::optional<bool> inside = LMDescriptionValues::flag(description, keyInside))
        m_transform.inside = *inside;

    // A file is read in the background: opening a document waits for no picture.
    const VXCachedImage::Pointer image = cachedImageOf(description.value(keyImage));
    if (image || !path) {
        setImage(image);
    } else {
        m_imageName = m_imageLocation == LMImageLocator::resource ? LMImageLocator::nameBehindResourceFolder(*path)
                                                                   : QFileInfo(*path).fileName();
        startLoad(*path);
    }

    m_displayName.clear();
    setDisplayName(LMDescriptionValues::text(description, keyDisplayName).value_or(QString()));

    const std::optional<double> type = LMDescriptionValues::number(description, keyType);
    if (type && *type >= 0 && *type < typeCount && std::floor(*type) == *type)
        m_imageType = int(*type);
    else
        m_imageType = imageTypeForImageLocation(m_imageLocation);

    if (const std::optional<QString> cloud = LMDescriptionValues::text(description, keyCloud))
        m_cloudIdentifier = *cloud;
    if (const std::optional<bool> flipped = LMDescriptionValues::flag(description, keyFlipped))
        setImageFlipped(*flipped);
    if (const std::optional<double> scale = LMDescriptionValues::number(description, keyScale))
        setImageScale(*scale);
    if (const std::optional<double> rotation = LMDescriptionValues::number(description, keyRotation))
        setImageRotation(*rotation);
    setImagePosition({LMDescriptionValues::number(description, keyX).value_or(m_transform.position.x()),
                      LMDescriptionValues::number(description, keyY).value_or(m_transform.position.y())});
    m_isProtected = LMDescriptionValues::flag(description, keyProtected).value_or(m_imageType == 1 || m_imageType == 2);

    QVariantList effects;
    for (const QVariantMap &settings : LMDescriptionValues::dictionaries(description, keyEffects))
        effects.append(settings);
    setupEffects(effects);

    m_overlay = LMHolderOverlay();
    m_overlay.setBlendName(LMDescriptionValues::text(description, keyOverlayBlend).value_or(QString()));
    m_overlay.setIntensity(LMDescriptionValues::number(description, keyOverlayIntensity));
    const QString overlayName = LMDescriptionValues::text(description, keyOverlayName).value_or(QString());
    if (VXCachedImage::Pointer overlay = cachedImageOf(description.value(keyOverlayImage)))
        m_overlay.setStoredImage(std::move(overlay), overlayName);
    else if (!overlayName.isEmpty())
        m_overlay.take(LMHolderOverlay::find(overlayName, bundle(), false));
    updateOverlay();

    m_undoEnabled = undo;
}

QVariantMap LMBasicImageholderView::saveDictionary()
{
    return describe(nullptr, false);
}

QVariantMap LMBasicImageholderView::saveDictionaryWithResources(QVariantMap &resources, bool suppressImages)
{
    return describe(&resources, suppressImages);
}

QVariantMap LMBasicImageholderView::describe(QVariantMap *resources, bool suppressImages)
{
    if (m_imageName.isEmpty())
        setImageName(newImageName(m_transform.inside ? QStringLiteral("x.png") : QStringLiteral("x.jpg")));
    if (resources) {
        QStringList references = (*resources).value(QStringLiteral("Resources")).toStringList();
        for (const auto &effect : m_effects)
            effect->addResourcesToArray(references);
        if (!references.isEmpty())
            resources->insert(QStringLiteral("Resources"), references);
    }
    QVariantMap description = m_otherKeys;
    if (!m_cloudIdentifier.isEmpty())
        description.insert(keyCloud, m_cloudIdentifier);
    description.insert(keyProtected, m_isProtected);
    description.insert(keyInside, m_transform.inside);
    description.insert(keyFlipped, m_transform.flipped);
    description.insert(keyScale, m_transform.scale);
    description.insert(keyRotation, m_transform.rotation);
    description.insert(keyX, m_transform.position.x());
    description.insert(keyY, m_transform.position.y());
    if (!m_displayName.isEmpty())
        description.insert(keyDisplayName, m_displayName);
    description.insert(keyType, m_imageType);
    if (!resources)
        description.insert(keyLocation, m_imageLocation);

    if (!m_overlay.blendName().isEmpty())
        description.insert(keyOverlayBlend, m_overlay.blendName());
    if (m_overlay.intensity())
        description.insert(keyOverlayIntensity, *m_overlay.intensity());
    if (!m_overlay.name().isEmpty())
        description.insert(keyOverlayName, m_overlay.name());
    if (m_overlay.hasImage() && !m_overlay.isBundleOverlay()) {
        const QVariant picture = QVariant::fromValue(m_overlay.image());
        if (!resources || suppressImages) {
            description.insert(keyOverlayImage, picture);
        } else {
            const QString unique = uniqueName(m_overlay.name(), resources->keys());
            resources->insert(unique, picture);
            description.insert(keyOverlayImage, unique);
        }
    }

    finishLoad();
    if (m_image) {
        if (!resources)
            description.insert(keyImage, QVariant::fromValue(m_image));
        else if (m_imageLocation == LMImageLocator::outside && !suppressImages)
            resources->insert(m_imageName, QVariant::fromValue(m_image));
        description.insert(keyName, m_imageName);
    }
    description.insert(keyEffects, effectsSettings());
    return description;
}
