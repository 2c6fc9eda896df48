#include "application/holders/LMImageholderModel.h"

#include "application/package/LMHolderOwner.h"
#include "application/package/LMImageLocator.h"

#include "library/foundation/GestureUndoRegistration.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/ImageFile.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

using platform::foundation::Log;

namespace {

const QString resourcesKey = QStringLiteral("Resources");
const QString noImageFile = QStringLiteral("NoImage.jpg");

QString photoTitle(const QString &options)
{
    return QVXExtension::localized(QStringLiteral("Photo ")) + options;
}

// The title of an image by its resource name; the shared empty image is named as a person sees it.
QString imageTitle(const QString &resourceName)
{
    return resourceName == LMImageholderModel::noImageName ? QVXExtension::localized(QStringLiteral("Empty Image"))
                                                           : resourceName;
}

}  // namespace

LMImageholderModel::~LMImageholderModel()
{
    // A step left on the stack must never call back a model that is gone.
    if (m_undoSteps)
        m_undoSteps->removeAllActionsWithTarget(this);
}

VXCachedImage::Pointer LMImageholderModel::emptyImage()
{
    static const VXCachedImage::Pointer image = [] {
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(noImageName, QStringLiteral("jpg"));
        VXCachedImage::Pointer cached = VXCachedImage::cachedImageFile(path, pictureStrategy);
        if (!cached) {
            QImage grey(64, 64, QImage::Format_RGB32);
            grey.fill(QColor(128, 128, 128));
            cached = VXCachedImage::cachedNSImage(grey, pictureStrategy);
        }
        // Shared by every document: once one closes, its pixels go with the closed document's
        // rather than when the drop timer ends.
        platform::foundation::letGoBeforeReturningMemory([weakImage = std::weak_ptr(cached)] {
            if (const VXCachedImage::Pointer kept = weakImage.lock())
                kept->dropMemoryForms();
        });
        return cached;
    }();
    return image;
}

QString LMImageholderModel::fallbackDisplayName() const
{
    const QString unnamed = QVXExtension::localized(QStringLiteral("Unnamed Image"));
    if (m_imageLocation == LMImageLocator::outside)
        return unnamed;
    const VXResourceInfo info = QVXExtension::resourceInfo(m_imageName);
    if (!info.name.isEmpty())
        return imageTitle(info.name);
    if (info.options)
        return photoTitle(*info.options);
    return unnamed;
}

QString LMImageholderModel::displayNameFor(const QString &name) const
{
    return name.isEmpty() || name == noImageName ? fallbackDisplayName() : name;
}

void LMImageholderModel::takePhoto(VXCachedImage::Pointer image, const QString &requested, LMHolderOwner *owner)
{
    const auto newImageName = [owner](const QString &forName) { return owner ? owner->imageNameFor(forName) : QString(); };
    const QString name = requested.isEmpty() ? noImageName : requested;
    const VXResourceInfo info = QVXExtension::resourceInfo(QFileInfo(name).fileName());
    // The person's own files come as paths; stored names only resolve inside the allowed folders.
    const LMImageLocator locator(m_bundle);
    std::optional<QString> path = QFileInfo(name).isAbsolute() ? LMImageLocator::chosenFile(name)
                                                               : locator.pathForImageName(name);
    if (!path && QFileInfo(name).isAbsolute()) {
        if (auto stored = LMImageLocator::nameBehindResourceFolder(name); !stored.isEmpty())
            path = locator.pathForImageName(stored);
    }
    int location = LMImageLocator::resource;
    QString newName;
    bool inside = false;
    bool loaded = true;
    if (!image) {
        image = VXCachedImage::cachedImageFile(path, pictureStrategy);
        if (!image) {
            Log::warning(QStringLiteral("Could not load the image %1 through VXCachedImage")
                             .arg(path.value_or(QString())));
            const QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
            image = bitmap.isNull() ? nullptr : VXCachedImage::cachedNSImage(bitmap, pictureStrategy);
            if (image)
                inside = bitmap.hasAlphaChannel();
            else
                loaded = false;
        } else {
            inside = image->hasTransparency();
        }
    } else {
        inside = image->hasTransparency();
    }
    if (!loaded) {
        image = emptyImage();
        newName = noImageFile;
    } else {
        location = LMImageLocator::imageLocationForPath(path);
        if (location != LMImageLocator::outside) {
            newName = LMImageLocator::nameBehindResourceFolder(*path);
            if (newName.isEmpty()) {
                Log::warning(QStringLiteral("No Name for: %1 %2").arg(name, path.value_or(QString())));
                newName = QFileInfo(*path).fileName();
            }
        } else {
            newName = newImageName(QFileInfo(name).fileName());
        }
        if (newName.isEmpty())
            newName = newImageName(inside ? QStringLiteral("X.png") : QStringLiteral("X.jpg"));
    }
    m_imageLocation = location;
    QString display;
    if (!info.name.isEmpty()) {
        display = imageTitle(info.name);
    } else {
        const VXResourceInfo stored = QVXExtension::resourceInfo(QFileInfo(newName).fileName());
        if (stored.options)
            display = photoTitle(*stored.options);
    }

    Replaced replaced;
    const int impliedType = LMImageLocator::imageTypeForImageLocation(location);
    if (!(impliedType == 0 && m_imageType >= 3)) {
        replaced.imageType = m_imageType;
        m_imageType = impliedType;
    }
    // The fallback is made from the name the picture had until now, as it always was.
    if (display.isEmpty() || display != m_displayName) {
        replaced.displayName = m_displayName;
        m_displayName = displayNameFor(display);
    }
    replaced.imageName = m_imageName;
    m_imageName = newName;
    replaced.image = m_image;
    // A newer picture replaces one still being read.
    dropPendingLoad();
    m_image = std::move(image);
    m_transform.inside = m_image->hasTransparency();
    if (m_photoTaken)
        m_photoTaken(replaced);
}

bool LMImageholderModel::isEditableIn(const LMHolderOwner *owner) const
{
    return !(owner && !owner->isEditable() && m_isProtected);
}

void LMImageholderModel::changeCloudIdentifier(const QString &identifier, platform::foundation::UndoManager *undo)
{
    if (undo && !m_cloudIdentifier.isNull()) {
        m_undoSteps = undo;
        QVXExtension::registerKeyUndoWithTarget(*undo, this, QStringLiteral("cloudIdentifier"),
                                                [this, previous = m_cloudIdentifier, undo] {
                                                    changeCloudIdentifier(previous, undo);
                                                });
    }
    m_cloudIdentifier = identifier;
}

void LMImageholderModel::changeDisplayName(const QString &name, platform::foundation::UndoManager *undo)
{
    if (!name.isEmpty() && name == m_displayName)
        return;
    if (undo) {
        m_undoSteps = undo;
        QVXExtension::registerKeyUndoWithTarget(*undo, this, keyDisplayName, [this, previous = m_displayName, undo] {
            changeDisplayName(previous, undo);
        });
    }
    m_displayName = displayNameFor(name);
    if (m_displayNameChanged)
        m_displayNameChanged();
}

void LMImageholderModel::takeBroughtPhoto(VXCachedImage::Pointer image, const QString &requested, LMHolderOwner *owner)
{
    // Let go as empty rather than as none, so that undoing it records the step that redoes it.
    if (!m_cloudIdentifier.isEmpty())
        changeCloudIdentifier(QString(QLatin1String("")), owner ? owner->undoManager() : nullptr);
    takePhoto(std::move(image), requested, owner);
}

QVariantList LMImageholderModel::effectsSettings() const
{
    QVariantList list;
    for (const auto &effect : m_effects) {
        QVariantMap settings = effect->settings();
        settings.insert(QStringLiteral("name"), effect->name());
        list.append(settings);
    }
    return list;
}

void LMImageholderModel::keepOtherKeys(const QVariantMap &description)
{
    static const QStringList ownKeys = {keyName,     keyLocation,         keyType,        keyInside,      keyImage,
                                        keyDisplayName, keyCloud,         keyFlipped,     keyScale,       keyRotation,
                                        keyX,        keyY,                keyProtected,   keyEffects,     keyOverlayBlend,
                                        keyOverlayIntensity, keyOverlayName, keyOverlayImage};
    m_otherKeys = description;
    for (const QString &key : ownKeys)
        m_otherKeys.remove(key);
}

bool LMImageholderModel::startReading(const QString &path, std::function<void()> finished, const QObject *context)
{
    const std::optional<LMImageLoad::Header> header = LMImageLoad::readHeader(path);
    if (!header)
        return false;
    dropPendingLoad();
    m_image = nullptr;
    m_readingSize = header->size;
    m_transform.inside = header->hasAlpha;
    m_load = std::make_unique<LMImageLoad>(path, std::move(finished), context);
    return true;
}

QSizeF LMImageholderModel::pictureSize() const
{
    if (m_image)
        return m_image->pixelSize();
    return m_load ? m_readingSize : QSizeF(0, 0);
}

VXCachedImage::Pointer LMImageholderModel::waitForPicture()
{
    if (!m_load)
        return nullptr;
    VXCachedImage::Pointer picture = m_load->wait();
    m_load.reset();
    return picture;
}

QVariantMap LMImageholderModel::completeDescription(QVariantMap *resources, bool suppressImages)
{
    if (m_beforeDescribing)
        m_beforeDescribing();
    else
        finishLoading();
    return describe(resources, suppressImages);
}

void LMImageholderModel::finishLoading()
{
    if (!isLoading())
        return;
    if (m_finishingLoad) {
        m_finishingLoad();
    } else if (VXCachedImage::Pointer picture = waitForPicture()) {
        m_transform.inside = picture->hasTransparency();
        m_image = std::move(picture);
    }
}

double LMImageholderModel::maxCanvasWidth(double canvasRatio)
{
    finishLoading();
    const QSizeF pixels = m_image ? QSizeF(m_image->pixelSize()) : QSizeF();
    return LMHolderGeometry::maxCanvasWidth(pixels, QSizeF(canvasRatio, 1), m_holderSize, m_transform.scale, m_transform.inside);
}

QVariantMap LMImageholderModel::effectGlobals(QSizeF size, double scale) const
{
    return {{QStringLiteral("portion"), size.width() * scale}, {QStringLiteral("keepInside"), false}};
}

platform::imaging::Image LMImageholderModel::sourcePicture(QSizeF area) const
{
    if (drawsOwnPicture())
        return drawnPicture(area);
    return m_image ? m_image->ciImage() : platform::imaging::Image();
}

QVariantMap LMImageholderModel::describe(QVariantMap *resources, bool suppressImages) const
{
    if (resources) {
        QStringList references = resources->value(resourcesKey).toStringList();
        for (const auto &effect : m_effects)
            effect->addResourcesToArray(references);
        if (!references.isEmpty())
            resources->insert(resourcesKey, references);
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

std::optional<QString> LMImageholderModel::giveMissingName(const std::function<QString(const QString &like)> &nameFor)
{
    if (!m_imageName.isEmpty())
        return std::nullopt;
    const QString had = m_imageName;
    m_imageName = nameFor(m_transform.inside ? QStringLiteral("x.png") : QStringLiteral("x.jpg"));
    return had;
}

QString LMImageholderModel::uniqueName(const std::optional<QString> &name, const QStringList &names)
{
    if (!name || name->isEmpty()) {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QString random;
        do {
            random.clear();
            for (int i = 0; i < 8; ++i)
                random.append(letters.at(QRandomGenerator::global()->bounded(letters.size())));
        } while (names.contains(random));
        return random;
    }
    const QFileInfo file(*name);
    QString extension = file.suffix();
    QString base = extension.isEmpty() ? *name : name->left(name->size() - extension.size() - 1);
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    QString candidate = base + QLatin1Char('.') + extension;
    for (int counter = 2; names.contains(candidate); ++counter)
        candidate = QStringLiteral("%1 %2.%3").arg(base).arg(counter).arg(extension);
    return candidate;
}
