#include "application/LMBasicImageholderView.h"

#include "application/LMDescriptionValues.h"
#include "application/LMDocumentController.h"
#include "application/LMDropView.h"
#include "application/LMEnvironment.h"
#include "application/LMHolderSettingsPanel.h"
#include "application/LMImageLoad.h"
#include "application/LMImageFileCheck.h"
#include "application/LMImageLocator.h"
#include "library/browsers/VXListView.h"
#include "application/LMPlaceholderFactory.h"
#include "application/LMTextureRenderer.h"
#include "application/LMThemeController.h"

#include "library/effects/VXEffectPicker.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/filters/VXAffineTransformFilter.h"
#include "library/foundation/GestureUndoRegistration.h"
#include "library/panels/VXImageCatalog.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageFile.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::Timer;
using platform::imaging::Image;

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
const QString noImageName = QStringLiteral("NoImage");
const QString noImageFile = QStringLiteral("NoImage.jpg");
const QStringList ownKeys = {keyName,     keyLocation,  keyType,          keyInside,          keyImage,
                             keyDisplayName, keyCloud,  keyFlipped,       keyScale,           keyRotation,
                             keyX,        keyY,         keyProtected,     keyEffects,         keyOverlayBlend,
                             keyOverlayIntensity, keyOverlayName, keyOverlayImage};
constexpr int imageStrategy = 3;
constexpr int typeCount = 9;

VXAffineTransformFilter &sharedAffineFilter()
{
    static VXAffineTransformFilter *filter = [] {
        VXAffineTransformFilter::registerClassOnce();
        return new VXAffineTransformFilter();
    }();
    return *filter;
}

// The stand-in for a crop that gave nothing, so the chain always has an input.
Image minimalCropImage()
{
    static const Image image = [] {
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(QStringLiteral("MiniEmpty"), QStringLiteral("png"));
        QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
        if (bitmap.isNull()) {
            bitmap = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            bitmap.fill(Qt::transparent);
        }
        return Image::fromBitmap(bitmap);
    }();
    return image;
}

VXCachedImage::Pointer cachedImageOf(const QVariant &value)
{
    return value.value<VXCachedImage::Pointer>();
}

QString photoTitle(const QString &options)
{
    return QVXExtension::localized(QStringLiteral("Photo ")) + options;
}

// The title of an image by its resource name; the shared empty image is named as a person sees it.
QString imageTitle(const QString &resourceName)
{
    return resourceName == noImageName ? QVXExtension::localized(QStringLiteral("Empty Image")) : resourceName;
}

}  // namespace

LMBasicImageholderView::LMBasicImageholderView(LMThemeController *theme) : m_theme(theme)
{
    if (!theme) {
        m_size = QSizeF(1, 1);
        m_canvasSize = QSizeF(1, 1);
    } else {
        m_size = QSizeF(0, 0);
        m_canvasSize = QSizeF(0, 0);
    }
    generalSetup();
    m_screenScale = 1.0;
    installImageKeyCommands();
    // The drop badge's button names its action; a view performs actions through its handlers.
    setCommandHandler(QStringLiteral("dropSymbolWasClicked:"), [this](QObject *) { dropSymbolWasClicked(); });
}

LMBasicImageholderView::~LMBasicImageholderView()
{
    // The effect rows show the effects' settings: they go while the effects still stand.
    delete m_settingsPanel;
    m_settingsPanel = nullptr;
    for (const auto &timer : {m_updateCropTimer, m_updateScreenCropTimer, m_updateEffectsTimer, m_cleanEffectsTimer,
                              m_hideProtectionTimer}) {
        if (timer)
            timer->invalidate();
    }
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
    for (const auto &effect : m_effects)
        effect->setSuccessor(nullptr);
    if (platform::foundation::UndoManager *manager = m_theme ? m_theme->undoManager() : nullptr)
        manager->removeAllActionsWithTarget(this);
}

void LMBasicImageholderView::registerWithFactory()
{
    LMPlaceholderFactory::setImageHolderMaker(
        [](LMThemeController *theme) { return std::make_shared<LMBasicImageholderView>(theme); });
}

VXCachedImage::Pointer LMBasicImageholderView::emptyImage()
{
    static const VXCachedImage::Pointer image = [] {
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(noImageName, QStringLiteral("jpg"));
        VXCachedImage::Pointer cached = VXCachedImage::cachedImageFile(path, imageStrategy);
        if (!cached) {
            QImage grey(64, 64, QImage::Format_RGB32);
            grey.fill(QColor(128, 128, 128));
            cached = VXCachedImage::cachedNSImage(grey, imageStrategy);
        }
        return cached;
    }();
    return image;
}

void LMBasicImageholderView::generalSetup()
{
    if (m_renderer)
        return;
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;
    m_effectExtent = QRectF(0, 0, 1, 1);
    setDefaults();
    m_undoEnabled = undo;
    m_transform.inside = true;
    m_renderer = std::make_unique<LMTextureRenderer>(
        [this](const Image &rendered, const QImage &texture) {
            setEffectExtent(relativeExtent(rendered.extent(), m_cropExtent));
            setTexture(texture);
        });
}

void LMBasicImageholderView::setDefaults()
{
    m_drawMode = 1;
    m_renderTimeFactor = 1.0;
    m_transform.scale = 1.0;
    m_transform.rotation = 0.0;
    m_transform.position = QPointF(0.5, 0.5);
    m_effects.clear();
    m_effectChainNeedsUpdate = true;
}

// --- Content ---

LMThemeController *LMBasicImageholderView::theme() const
{
    return m_theme;
}

void LMBasicImageholderView::setTheme(LMThemeController *theme)
{
    m_theme = theme;
}

platform::foundation::UndoManager *LMBasicImageholderView::undoManager() const
{
    return m_undoEnabled && m_theme ? m_theme->undoManager() : nullptr;
}

void LMBasicImageholderView::registerUndo(const QString &key, const QVariant &value)
{
    if (platform::foundation::UndoManager *manager = undoManager())
        QVXExtension::registerMouseAwareUndoWithTarget(*manager, this, value, key, m_gestureRunning);
}

bool LMBasicImageholderView::isEditable() const
{
    return !(m_theme && !m_theme->isEditable() && m_isProtected);
}

VXCachedImage::Pointer LMBasicImageholderView::image()
{
    finishLoad();
    return m_image;
}

void LMBasicImageholderView::startLoad(const QString &path)
{
    const std::optional<LMImageLoad::Header> header = LMImageLoad::readHeader(path);
    if (!header) {
        setImage(VXCachedImage::cachedImageFile(path, imageStrategy));
        return;
    }
    m_load.reset();
    m_image = nullptr;
    m_imageExtent = QRectF(QPointF(), header->size);
    m_transform.inside = header->hasAlpha;
    m_colorSpace = QColorSpace(QColorSpace::SRgb);
    const int generation = ++m_loadGeneration;
    m_load = std::make_unique<LMImageLoad>(path, [this, generation] {
        if (generation == m_loadGeneration)
            finishLoad();
    }, this);
}

void LMBasicImageholderView::finishLoad()
{
    if (!m_load)
        return;
    const VXCachedImage::Pointer loaded = m_load->wait();
    m_load.reset();
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;
    setImage(loaded);
    m_undoEnabled = undo;
}

void LMBasicImageholderView::setImage(VXCachedImage::Pointer image)
{
    // A newer image replaces one still being read.
    if (m_load) {
        m_load.reset();
        ++m_loadGeneration;
    }
    if (m_image && undoManager())
        registerUndo(QStringLiteral("image"), QVariant::fromValue(m_image));
    m_image = image ? std::move(image) : emptyImage();
    m_transform.inside = m_image && m_image->hasTransparency();
    // The size only: a photo drawn smaller is never decoded whole.
    m_imageExtent = m_image ? QRectF(QPointF(), m_image->pixelSize()) : QRectF();
    updateCrop(2);
    m_colorSpace = QColorSpace(QColorSpace::SRgb);
}

void LMBasicImageholderView::setImageName(const QString &name)
{
    if (!m_imageName.isNull())
        registerUndo(QStringLiteral("imageName"), m_imageName);
    m_imageName = name;
}

void LMBasicImageholderView::setCloudIdentifier(const QString &identifier)
{
    if (!m_cloudIdentifier.isNull())
        registerUndo(QStringLiteral("cloudIdentifier"), m_cloudIdentifier);
    m_cloudIdentifier = identifier;
}

void LMBasicImageholderView::setImageLocation(int location)
{
    registerUndo(QStringLiteral("imageLocation"), m_imageLocation);
    m_imageLocation = location;
}

void LMBasicImageholderView::setImageType(int type)
{
    registerUndo(QStringLiteral("imageType"), m_imageType);
    m_imageType = type;
}

void LMBasicImageholderView::setImageInside(bool inside)
{
    m_transform.inside = inside;
    updateCrop(2);
}

void LMBasicImageholderView::setIsProtected(bool isProtected)
{
    m_isProtected = isProtected;
    if (m_showsLock)
        hideProtection();
}

void LMBasicImageholderView::removeImage()
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    setImage(emptyImage());
    setImageName(QStringLiteral("No Image"));
    if (manager)
        manager->endUndoGrouping();
}

QString LMBasicImageholderView::fallbackDisplayName() const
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

void LMBasicImageholderView::setDisplayName(const QString &name)
{
    if (!name.isEmpty() && name == m_displayName)
        return;
    registerUndo(QStringLiteral("displayName"), m_displayName.isNull() ? QString(QLatin1String("")) : m_displayName);
    // Documents of earlier versions kept the empty image's resource name as the holder's name.
    m_displayName = name.isEmpty() || name == noImageName ? fallbackDisplayName() : name;
    NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
}

QString LMBasicImageholderView::settingsSubtitle() const
{
    QString subtitle;
    for (const std::unique_ptr<VXEffect> &effect : m_effects)
        subtitle += subtitle.isEmpty() ? effect->displayName() : QStringLiteral(" • ") + effect->displayName();
    return subtitle;
}

QImage LMBasicImageholderView::settingsIcon() const
{
    return QVXExtension::applicationImageNamed(QStringLiteral("UnitImage"));
}

std::optional<QString> LMBasicImageholderView::pathForImageName(const QString &name) const
{
    return LMImageLocator(bundle()).pathForImageName(name);
}

int LMBasicImageholderView::imageLocationForPath(const std::optional<QString> &path)
{
    return LMImageLocator::imageLocationForPath(path);
}

int LMBasicImageholderView::imageTypeForImageLocation(int location)
{
    return LMImageLocator::imageTypeForImageLocation(location);
}

QString LMBasicImageholderView::baseNameFor(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    return base.startsWith(QStringLiteral("QVX-")) ? base.mid(10) : base;
}

QString LMBasicImageholderView::uniqueName(const std::optional<QString> &name, const QStringList &names)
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

QString LMBasicImageholderView::newImageName(const QString &forName)
{
    return m_theme ? m_theme->imageNameFor(forName) : QString();
}

void LMBasicImageholderView::loadImage(VXCachedImage::Pointer image, const QString &requested)
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    const QString name = requested.isEmpty() ? noImageName : requested;
    const VXResourceInfo info = QVXExtension::resourceInfo(QFileInfo(name).fileName());
    // The person's own files come as paths; stored names only resolve inside the allowed folders.
    std::optional<QString> path = QFileInfo(name).isAbsolute() ? LMImageLocator::chosenFile(name)
                                                               : pathForImageName(name);
    if (!path && QFileInfo(name).isAbsolute()) {
        if (auto stored = LMImageLocator::nameBehindResourceFolder(name); !stored.isEmpty())
            path = pathForImageName(stored);
    }
    int location = LMImageLocator::resource;
    QString newName;
    bool inside = false;
    bool loaded = true;
    if (!image) {
        image = VXCachedImage::cachedImageFile(path, imageStrategy);
        if (!image) {
            Log::warning(QStringLiteral("Could not load the image %1 through VXCachedImage")
                             .arg(path.value_or(QString())));
            const QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
            image = bitmap.isNull() ? nullptr : VXCachedImage::cachedNSImage(bitmap, imageStrategy);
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
        location = LMImageLocator::resource;
        inside = false;
        newName = noImageFile;
    } else {
        location = imageLocationForPath(path);
        if (location != LMImageLocator::outside) {
            newName = LMImageLocator::nameBehindResourceFolder(*path);
            if (newName.isEmpty()) {
                Log::warning(QStringLiteral("No Name for: %1 %2 %3")
                                 .arg(name, path.value_or(QString()), objectName()));
                newName = QFileInfo(*path).fileName();
            }
        } else {
            newName = newImageName(QFileInfo(name).fileName());
        }
        if (newName.isEmpty())
            newName = newImageName(inside ? QStringLiteral("X.png") : QStringLiteral("X.jpg"));
    }
    m_transform.inside = inside;
    m_imageLocation = location;
    QString display;
    if (!info.name.isEmpty()) {
        display = imageTitle(info.name);
    } else {
        const VXResourceInfo stored = QVXExtension::resourceInfo(QFileInfo(newName).fileName());
        if (stored.options)
            display = photoTitle(*stored.options);
    }
    const int impliedType = imageTypeForImageLocation(location);
    if (!(impliedType == 0 && m_imageType >= 3))
        setImageType(impliedType);
    setDisplayName(display);
    setImageName(newName);
    setImage(image);
    if (manager)
        manager->endUndoGrouping();
}

// --- Description ---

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

// --- Overlay ---

void LMBasicImageholderView::setOverlayName(const QString &name)
{
    setOverlayNameChosen(name, true);
}

void LMBasicImageholderView::setOverlayNameChosen(const QString &name, bool chosen)
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    registerUndo(QStringLiteral("overlayName"), m_overlay.restorableName());
    // Choosing no overlay removes the picture; a name that finds nothing leaves it.
    if (name.isEmpty())
        m_overlay.clear();
    else
        m_overlay.take(LMHolderOverlay::find(name, bundle(), chosen));
    if (manager)
        manager->endUndoGrouping();
    updateOverlay();
}

void LMBasicImageholderView::setOverlayBlendName(const QString &name)
{
    m_overlay.setBlendName(name);
    updateOverlay();
}

void LMBasicImageholderView::setOverlayIntensity(std::optional<double> intensity)
{
    m_overlay.setIntensity(intensity);
    updateOverlay();
}

void LMBasicImageholderView::updateOverlay()
{
    updateEffectsInstantly(false);
}

// --- Effect chain ---

void LMBasicImageholderView::setupEffects(const QVariantList &settings)
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    if (m_settingsPanel && m_settingsPanel->effectList())
        m_settingsPanel->effectList()->removeAllListEntries();
    while (!m_effects.empty())
        removeEffectAtIndex(qsizetype(m_effects.size()) - 1);
    for (const QVariant &entry : settings) {
        const QVariantMap dictionary = entry.toMap();
        std::unique_ptr<VXEffect> effect =
            entry.typeId() == QMetaType::QVariantMap ? VXEffectsCatalog::effectForSettings(dictionary) : nullptr;
        if (effect)
            addEffect(std::move(effect));
        else
            Log::warning(QStringLiteral("No effect for dict: %1").arg(PropertyList::description(dictionary)));
    }
    updateCrop(4);
    if (manager)
        manager->endUndoGrouping();
}

// The holder's row names the effects under its title.
void LMBasicImageholderView::effectChainChanged()
{
    NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
}

void LMBasicImageholderView::addEffect(std::unique_ptr<VXEffect> effect)
{
    // The effect list registers the insertion as its own step and then puts the effect into the
    // chain; an addition without the list could not be taken back in the list's order.
    if (undoManager())
        settingsPanel().settingsView();
    if (m_settingsPanel && m_settingsPanel->effectList())
        m_settingsPanel->insertEffect(std::move(effect), qsizetype(m_effects.size()));
    else
        insertEffect(std::move(effect), qsizetype(m_effects.size()));
}

void LMBasicImageholderView::observe(VXEffect &effect)
{
    NotificationCenter::defaultCenter().addObserver(
        VXEffect::needsUpdateNotification, static_cast<const QObject *>(&effect),
        [this](const platform::foundation::Notification &) { activateEffectsChain(); },
        static_cast<const void *>(this));
}

void LMBasicImageholderView::insertEffect(std::unique_ptr<VXEffect> effect, qsizetype index)
{
    if (!effect)
        return;
    index = std::clamp<qsizetype>(index, 0, qsizetype(m_effects.size()));
    observe(*effect);
    effect->setUndoManager(m_theme ? m_theme->undoManager() : nullptr);
    VXEffect &inserted = *effect;
    m_effects.insert(m_effects.begin() + index, std::move(effect));
    if (m_hasGlobalSettings)
        inserted.setGlobalSettings(m_globalEffectSettings);
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
}

void LMBasicImageholderView::moveEffectFromIndex(qsizetype from, qsizetype to)
{
    const qsizetype count = qsizetype(m_effects.size());
    if (from < 0 || from >= count || to < 0 || to >= count) {
        Log::line(QStringLiteral("Warning tried to move effect #%1 -> #%2 (count = %3)").arg(from).arg(to).arg(count),
                  Log::Level::Warning);
        return;
    }
    std::unique_ptr<VXEffect> effect = std::move(m_effects[from]);
    m_effects.erase(m_effects.begin() + from);
    m_effects.insert(m_effects.begin() + to, std::move(effect));
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
}

void LMBasicImageholderView::removeEffectAtIndex(qsizetype index)
{
    const qsizetype count = qsizetype(m_effects.size());
    if (index < 0 || index >= count) {
        Log::warning(QStringLiteral("Tried to remove Effect %1 out of Range %2").arg(index).arg(count));
        return;
    }
    takeEffect(m_effects[index].get());
}

std::unique_ptr<VXEffect> LMBasicImageholderView::takeEffect(const VXEffect *effect)
{
    const auto found = std::find_if(m_effects.begin(), m_effects.end(),
                                    [effect](const std::unique_ptr<VXEffect> &item) { return item.get() == effect; });
    if (!effect || found == m_effects.end())
        return nullptr;
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this), VXEffect::needsUpdateNotification,
                                                       static_cast<const QObject *>(effect));
    std::unique_ptr<VXEffect> taken = std::move(*found);
    taken->setSuccessor(nullptr);
    m_effects.erase(found);
    m_effectChainNeedsUpdate = true;
    updateEffectsInstantly(false);
    effectChainChanged();
    return taken;
}

QVariantList LMBasicImageholderView::effectsSettings() const
{
    QVariantList list;
    for (const auto &effect : m_effects) {
        QVariantMap settings = effect->settings();
        settings.insert(QStringLiteral("name"), effect->name());
        list.append(settings);
    }
    return list;
}

void LMBasicImageholderView::updateEffectSuccessors()
{
    VXEffectSuccessor *next = this;
    for (auto effect = m_effects.rbegin(); effect != m_effects.rend(); ++effect) {
        (*effect)->setSuccessor(next);
        next = effect->get();
    }
    m_effectChainNeedsUpdate = false;
}

VXEffectSuccessor *LMBasicImageholderView::firstSuccessor()
{
    return m_effects.empty() ? static_cast<VXEffectSuccessor *>(this) : m_effects.front().get();
}

void LMBasicImageholderView::updateEffectsInstantly(bool now)
{
    if (now) {
        updateEffectsTimed();
        return;
    }
    if (m_updateEffectsTimer)
        m_updateEffectsTimer->invalidate();
    m_updateEffectsTimer = Timer::schedule(effectUpdateDelay, false, [this](Timer &) { updateEffectsTimed(); }, this);
}

void LMBasicImageholderView::updateEffectsTimed()
{
    if (m_updateEffectsTimer)
        m_updateEffectsTimer->invalidate();
    m_updateEffectsTimer.reset();
    if (!isInWindow())
        return;
    if (m_effectChainNeedsUpdate) {
        updateEffectSuccessors();
        firstSuccessor()->setGlobalSettings(globalEffectSettings());
    }
    m_preNewEffect = {};
    const Image crop = croppedImage();
    if (!crop.isNull()) {
        ++m_effectRuns;
        firstSuccessor()->setInputImage(crop);
    } else if (!m_updatingCrop) {
        updateCrop(1);
    }
}

QVariantMap LMBasicImageholderView::globalEffectSettings()
{
    if (!m_hasGlobalSettings) {
        m_globalEffectSettings = globalsForSize(m_canvasSize, 1.0);
        m_hasGlobalSettings = true;
    }
    return m_globalEffectSettings;
}

void LMBasicImageholderView::setGlobalEffectSettings(const QVariantMap &globals)
{
    if (m_hasGlobalSettings && globals == m_globalEffectSettings)
        return;
    if (m_effectChainNeedsUpdate)
        updateEffectSuccessors();
    m_globalEffectSettings = globals;
    m_hasGlobalSettings = true;
    firstSuccessor()->setGlobalSettings(globals);
}

void LMBasicImageholderView::activateEffectsChain()
{
    updateCrop(1);
}

void LMBasicImageholderView::copyAllEffects()
{
    const QVariantList settings = effectsSettings();
    // Each copy declares only its own type, so a copied chain and a copied effect never mix.
    platform::appkit::Pasteboard::general().clearContents();
    if (!platform::appkit::Pasteboard::general().setPropertyList(settings, effectsPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(PropertyList::description(settings)));
}

bool LMBasicImageholderView::acceptsPasteboard() const
{
    const std::optional<QVariant> list = platform::appkit::Pasteboard::general().propertyList(effectsPasteboardType);
    return list && list->typeId() == QMetaType::QVariantList;
}

void LMBasicImageholderView::pasteAllEffects()
{
    if (acceptsPasteboard())
        setupEffects(platform::appkit::Pasteboard::general().propertyList(effectsPasteboardType)->toList());
}

void LMBasicImageholderView::copyEffectSettings(qsizetype index)
{
    if (index < 0 || index >= qsizetype(m_effects.size()))
        return;
    QVariantMap settings = m_effects[index]->settings();
    settings.insert(QStringLiteral("name"), m_effects[index]->name());
    platform::appkit::Pasteboard::general().clearContents();
    if (!platform::appkit::Pasteboard::general().setPropertyList(settings, effectSettingsPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(PropertyList::description(settings)));
}

bool LMBasicImageholderView::acceptPasteForEffect(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(m_effects.size()))
        return false;
    const std::optional<QVariant> settings =
        platform::appkit::Pasteboard::general().propertyList(effectSettingsPasteboardType);
    return settings && settings->typeId() == QMetaType::QVariantMap
           && settings->toMap().value(QStringLiteral("name")).toString() == m_effects[index]->name();
}

void LMBasicImageholderView::pasteEffectSettings(qsizetype index)
{
    if (!acceptPasteForEffect(index))
        return;
    const QVariantMap settings =
        platform::appkit::Pasteboard::general().propertyList(effectSettingsPasteboardType)->toMap();
    platform::foundation::UndoManager *manager = m_theme ? m_theme->undoManager() : nullptr;
    if (manager)
        manager->beginUndoGrouping();
    m_effects[index]->setValue(QStringLiteral("settings"), settings);
    if (manager) {
        manager->setActionName(QVXExtension::localized(QStringLiteral("Paste Effect Settings")));
        manager->endUndoGrouping();
    }
}

void LMBasicImageholderView::effectPickerPreviewing(VXEffect *effect)
{
    if (!effect) {
        if (!m_preNewEffect.isNull())
            setInputImage(m_preNewEffect);
        return;
    }
    if (m_preNewEffect.isNull() && !m_texture.isNull()) {
        const Image shown = Image::fromBitmap(m_texture);
        m_preNewEffect = shown.transformed(QTransform::fromTranslate(
            m_cropExtent.x() - m_effectExtent.x() * m_cropExtent.width(),
            m_cropExtent.y() - m_effectExtent.y() * m_cropExtent.height()));
    }
    if (!m_preNewEffect.isNull()) {
        effect->setSuccessor(nullptr);
        effect->setGlobalSettings(globalEffectSettings());
        effect->setInputImage(m_preNewEffect);
        setInputImage(effect->outputImage());
    }
}

void LMBasicImageholderView::effectPickerDidSelectEffect(std::unique_ptr<VXEffect> effect)
{
    if (!m_preNewEffect.isNull()) {
        setInputImage(m_preNewEffect);
        m_preNewEffect = {};
    }
    if (effect)
        addEffect(std::move(effect));
}

void LMBasicImageholderView::effectPickerPreviewing(VXEffectPicker *, std::unique_ptr<VXEffect> effect)
{
    m_previewedEffect = std::move(effect);
    effectPickerPreviewing(m_previewedEffect.get());
}

void LMBasicImageholderView::effectPickerDidSelectEffect(VXEffectPicker *, std::unique_ptr<VXEffect> effect)
{
    effectPickerDidSelectEffect(std::move(effect));
    m_previewedEffect.reset();
}

void LMBasicImageholderView::showEffectAddEffectPanel()
{
    // The preview is judged on a picture of full screen quality.
    if (m_drawMode != 1) {
        m_renderTimeFactor = 0;
        updateCrop(1);
    }
    QWidget *button = m_settingsPanel ? m_settingsPanel->addEffectButton() : nullptr;
    VXEffectPicker::sharedEffectPicker().showPickerOver(button ? button : this, window(), this);
}

void LMBasicImageholderView::cleanEffectsChainTimed()
{
    if (m_cleanEffectsTimer)
        m_cleanEffectsTimer->invalidate();
    m_cleanEffectsTimer.reset();
    if (m_effectChainNeedsUpdate)
        updateEffectSuccessors();
    firstSuccessor()->removeImageInput();
    m_croppedImage = {};
}

void LMBasicImageholderView::windowChanged()
{
    const bool inWindow = isInWindow();
    if (inWindow == m_wasInWindow)
        return;
    m_wasInWindow = inWindow;
    m_effectChainNeedsUpdate = true;
    if (inWindow) {
        if (m_cleanEffectsTimer)
            m_cleanEffectsTimer->invalidate();
        m_cleanEffectsTimer.reset();
        activateEffectsChain();
    } else {
        if (m_updateCropTimer)
            m_updateCropTimer->invalidate();
        m_updateCropTimer.reset();
        if (m_cleanEffectsTimer)
            m_cleanEffectsTimer->invalidate();
        m_cleanEffectsTimer =
            Timer::schedule(effectReleaseDelay, false, [this](Timer &) { cleanEffectsChainTimed(); }, this);
    }
}

bool LMBasicImageholderView::event(QEvent *event)
{
    if (endsGesture(event))
        return true;
    const bool handled = View::event(event);
    if (event->type() == QEvent::ParentChange) {
        // A holder taken out of its parent stops being the active one.
        if (!parentWidget())
            setIsActive(false);
        windowChanged();
    }
    // The window's screen decides how many pixels a point has; it is read again whenever the
    // window comes up or moves to another screen.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show
        || event->type() == QEvent::ScreenChangeInternal)
        updateScreenScale();
    return handled;
}

void LMBasicImageholderView::updateScreenScale()
{
    if (!isInWindow())
        return;
    const double scale = std::max(devicePixelRatioF(), 1.0);
    if (std::isfinite(scale) && scale != m_screenScale)
        setScreenScale(scale);
}

void LMBasicImageholderView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    updateCrop(4);
}

// --- Crop and transform ---

Image LMBasicImageholderView::emptyCropImage()
{
    return minimalCropImage();
}

Image LMBasicImageholderView::inputImageForSize(QSizeF)
{
    return m_image ? m_image->ciImage() : Image();
}

namespace {

// How much the plan shrinks the photo in all, by the affine step and the high-quality one.
double planShrink(const LMHolderGeometry::CropPlan &plan)
{
    return std::sqrt(std::abs(plan.transform.determinant())) * plan.lanczosScale;
}

}  // namespace

Image LMBasicImageholderView::reducedPhoto(QSizeF area, double scale, LMHolderGeometry::CropPlan &plan)
{
    // Only the holder's own photo has a file to decode at a reduced scale.
    if (!m_image || !cropsOwnPhoto())
        return {};
    const QRectF whole(QPointF(), m_image->pixelSize());
    if (whole.isEmpty())
        return {};
    LMHolderGeometry::CropPlan reducedPlan =
        LMHolderGeometry::cropPlan(whole, area, scale, m_transform, m_highQualityScaling);
    const double shrink = planShrink(reducedPlan);
    if (!(shrink < 1.0))
        return {};
    const Image reduced =
        m_image->reducedCIImage(QSize(int(std::ceil(whole.width() * shrink)), int(std::ceil(whole.height() * shrink))));
    const QRectF extent = reduced.isNull() ? QRectF() : reduced.extent();
    const double k = extent.width() / whole.width();
    if (reduced.isNull() || !(k < 1.0) || std::abs(extent.height() - whole.height() * k) > 1.0)
        return {};
    // The reduced picture's pixels enter the plan grown back by 1/k. A high-quality crop keeps
    // its affine step in those pixels (crop and scaling shrink by k) and leaves the rest of the
    // shrinking to the resampling.
    reducedPlan.transform = QTransform::fromScale(1 / k, 1 / k) * reducedPlan.transform;
    if (reducedPlan.lanczosScale < 1.0) {
        reducedPlan.transform *= QTransform::fromScale(k, k);
        reducedPlan.cropSize *= k;
        reducedPlan.lanczosScale /= k;
    }
    m_imageExtent = whole;
    plan = reducedPlan;
    return reduced;
}

Image LMBasicImageholderView::cropToSize(QSizeF area, QSizeF, double scale)
{
    // A photo the crop shrinks is read at a reduced scale, without its whole decode.
    LMHolderGeometry::CropPlan plan;
    Image source = reducedPhoto(area, scale, plan);
    if (source.isNull()) {
        source = inputImageForSize(area);
        if (source.isNull())
            return {};
        m_imageExtent = source.extent();
        plan = LMHolderGeometry::cropPlan(m_imageExtent, area, scale, m_transform, m_highQualityScaling);
    }
    VXAffineTransformFilter &filter = sharedAffineFilter();
    filter.setValue(VXFilter::imageKey, QVariant::fromValue(source));
    filter.setValue(QStringLiteral("inputTransform"), QVariant::fromValue(plan.transform));
    filter.setValue(QStringLiteral("inputKeepExtent"), false);
    filter.setValue(QStringLiteral("inputCropRect"), QRectF(QPointF(), plan.cropSize));
    Image output = filter.outputImage();
    // The recipe keeps what it needs; the shared filter holds no holder's picture.
    filter.setValue(VXFilter::imageKey, QVariant());
    if (output.isNull() || plan.lanczosScale == 1.0)
        return output;
    const std::shared_ptr<platform::imaging::Filter> lanczos =
        platform::imaging::Filter::make(QStringLiteral("CILanczosScaleTransform"));
    if (!lanczos)
        return output;
    lanczos->setValue(QStringLiteral("inputImage"), QVariant::fromValue(output));
    lanczos->setValue(QStringLiteral("inputScale"), plan.lanczosScale);
    return lanczos->outputImage();
}

void LMBasicImageholderView::updateCrop(int mode)
{
    m_drawMode = m_renderTimeFactor <= 1.0 ? 1 : 0;
    if (mode == 1) {
        updateCropTimed();
        return;
    }
    if (mode == 2 && m_updateCropTimer && m_updateCropTimer->isValid() && m_updateCropTimer->interval() == 0)
        return;
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    m_updateCropTimer =
        Timer::schedule(mode == 2 ? 0.0 : cropDelay, false, [this](Timer &) { updateCropTimed(); }, this);
}

void LMBasicImageholderView::updateCropTimed()
{
    if (m_updateCropTimer)
        m_updateCropTimer->invalidate();
    m_updateCropTimer.reset();
    if (m_canvasSize.width() < 1) {
        updateCrop(4);
        return;
    }
    updateImageArea();
    if (!isInWindow())
        return;
    double scale = m_screenScale;
    if (m_controlHeld)
        m_drawMode = 1;
    else if (m_drawMode == 0)
        scale = m_screenScale / m_renderTimeFactor;
    m_updatingCrop = true;
    m_croppedImage = cropToSize(m_imageArea.size(), m_canvasSize, scale);
    if (m_croppedImage.isNull())
        m_croppedImage = minimalCropImage();
    m_cropExtent = m_croppedImage.extent();
    setGlobalEffectSettings(globalsForSize(m_canvasSize, scale));
    updateEffectsInstantly(true);
    m_updatingCrop = false;
}

void LMBasicImageholderView::updateScreenCropTimed()
{
    m_drawMode = 1;
    m_renderTimeFactor = 1.0;
    m_lastRenderTime = 0;
    if (m_updateScreenCropTimer)
        m_updateScreenCropTimer->invalidate();
    m_updateScreenCropTimer.reset();
    updateCropTimed();
}

QImage LMBasicImageholderView::shownPictureFor(QSizeF pixels) const
{
    if (m_texture.isNull() || isLoadingImage() || !showsFinalPicture() || 2 * m_texture.width() < pixels.width()
        || 2 * m_texture.height() < pixels.height())
        return {};
    return m_texture;
}

bool LMBasicImageholderView::showsFinalPicture() const
{
    const auto waiting = [](const std::shared_ptr<platform::foundation::Timer> &timer) { return timer && timer->isValid(); };
    return m_drawMode == 1 && !waiting(m_updateCropTimer) && !waiting(m_updateScreenCropTimer) && !waiting(m_updateEffectsTimer);
}

void LMBasicImageholderView::updateDrawMode()
{
    if (m_updateScreenCropTimer)
        m_updateScreenCropTimer->invalidate();
    m_updateScreenCropTimer.reset();
    if (m_drawMode != 1)
        m_updateScreenCropTimer =
            Timer::schedule(cropDelay, false, [this](Timer &) { updateScreenCropTimed(); }, this);
}

void LMBasicImageholderView::adaptToRenderTime(double seconds)
{
    m_renderTimeFactor =
        LMHolderGeometry::adaptedRenderTimeFactor(m_renderTimeFactor, m_lastRenderTime, seconds, m_screenScale);
    updateDrawMode();
}

void LMBasicImageholderView::updateImageArea()
{
    if (parentWidget())
        setImageArea(bounds());
}

void LMBasicImageholderView::setImageArea(const QRectF &area)
{
    m_imageArea = area;
    placeDropBadge();
}

Image LMBasicImageholderView::croppedImage()
{
    if (m_croppedImage.isNull() && m_image) {
        updateImageArea();
        m_croppedImage = cropToSize(m_imageArea.size(), m_canvasSize, m_screenScale);
        if (!m_croppedImage.isNull())
            m_cropExtent = m_croppedImage.extent();
    }
    return m_croppedImage;
}

QVariantMap LMBasicImageholderView::globalsForSize(QSizeF size, double scale) const
{
    return {{QStringLiteral("portion"), size.width() * scale}, {QStringLiteral("keepInside"), false}};
}

void LMBasicImageholderView::setCanvasSize(QSizeF size)
{
    m_canvasSize = size;
}

void LMBasicImageholderView::setScreenScale(double scale)
{
    m_screenScale = scale;
    updateCrop(2);
}

void LMBasicImageholderView::setImagePosition(QPointF position)
{
    const QPointF old = m_transform.position;
    if (!LMHolderGeometry::differs(old.x(), position.x()) && !LMHolderGeometry::differs(old.y(), position.y()))
        return;
    registerUndo(QStringLiteral("imagePosition"), old);
    m_transform.position = position;
    emit valueChanged(QStringLiteral("imagePosX"));
    emit valueChanged(QStringLiteral("imagePosY"));
    updateCrop(1);
}

void LMBasicImageholderView::setImageRotation(double degrees)
{
    if (!LMHolderGeometry::differs(m_transform.rotation, degrees))
        return;
    registerUndo(QStringLiteral("imageRotation"), m_transform.rotation);
    m_transform.rotation = LMHolderGeometry::normalisedRotation(degrees);
    updateCrop(1);
}

void LMBasicImageholderView::setImageScale(double scale)
{
    if (!LMHolderGeometry::differs(m_transform.scale, scale))
        return;
    registerUndo(QStringLiteral("imageScale"), m_transform.scale);
    m_transform.scale = LMHolderGeometry::clampedScale(scale);
    if (m_transform.scale != scale) {
        // Bound controls show the limited value once the change that asked for more has passed.
        QPointer<LMBasicImageholderView> self(this);
        Timer::schedule(0, false, [self](Timer &) {
            if (self)
                emit self->valueChanged(QStringLiteral("imageScale"));
        });
    }
    updateCrop(1);
}

void LMBasicImageholderView::setImageFlipped(bool flipped)
{
    registerUndo(QStringLiteral("imageFlipped"), m_transform.flipped);
    m_transform.flipped = flipped;
    updateCrop(2);
}

void LMBasicImageholderView::setAspectRatio(double ratio)
{
    if (ratio == m_aspectRatio)
        return;
    registerUndo(QStringLiteral("aspectRatio"), m_aspectRatio);
    m_aspectRatio = LMHolderGeometry::clampedAspectRatio(ratio);
}

LMHolderGeometry::Snap LMBasicImageholderView::snapAt(QPointF position, double scale) const
{
    return LMHolderGeometry::snapAt(position, scale, m_imageArea.size(), m_imageExtent.size(), m_transform.rotation,
                                    m_transform.inside);
}

QPointF LMBasicImageholderView::snapImageCenter(QPointF position) const
{
    return LMHolderGeometry::snapImageCenter(position, m_imageArea.size(), m_imageExtent.size(), m_transform);
}

double LMBasicImageholderView::snapImageScale(double scale) const
{
    return LMHolderGeometry::snapImageScale(scale, m_imageArea.size(), m_imageExtent.size(), m_transform);
}

double LMBasicImageholderView::maxCanvasWidth() const
{
    return LMHolderGeometry::maxCanvasWidth(m_imageExtent.size(), m_canvasSize, m_size, m_transform.scale,
                                            m_transform.inside);
}

// --- Rendering ---

void LMBasicImageholderView::setInputImage(const Image &image)
{
    if (m_drawMode == 2) {
        m_printImage = image;
        return;
    }
    if (m_cropExtent.width() > 0 && m_cropExtent.height() > 0)
        renderImage(m_overlay.composedOver(image, m_cropExtent));
}

void LMBasicImageholderView::renderImage(const Image &image)
{
    // The job reads copies only; the environment outlives the holders it serves.
    const LMEnvironment *environment = m_environment ? m_environment : &LMEnvironment::standard();
    m_renderer->render(image, [environment, colorSpace = m_colorSpace](const Image &recipe) {
        return environment->textureWithCiImage(recipe, colorSpace);
    });
}

void LMBasicImageholderView::waitForRender()
{
    m_renderer->waitForJob();
}

QRectF LMBasicImageholderView::relativeExtent(const QRectF &output, const QRectF &crop)
{
    if (crop.width() <= 0 || crop.height() <= 0)
        return QRectF(0, 0, 1, 1);
    return QRectF((crop.x() - output.x()) / crop.width(), (crop.y() - output.y()) / crop.height(),
                  output.width() / crop.width(), output.height() / crop.height());
}

Image LMBasicImageholderView::ciImageForSize(QSizeF global)
{
    finishLoad();
    const QSizeF relative = sizeForGlobalSize(global);
    const QSizeF pixels(relative.width() * global.width(), relative.height() * global.height());
    const int keptMode = m_drawMode;
    m_drawMode = 2;
    const Image crop = cropToSize(pixels, global, 1.0);
    m_printImage = {};
    if (m_effects.empty()) {
        setInputImage(crop);
    } else {
        std::vector<std::unique_ptr<VXEffect>> chain;
        VXEffectSuccessor *next = this;
        const QVariantList settings = effectsSettings();
        for (auto entry = settings.crbegin(); entry != settings.crend(); ++entry) {
            std::unique_ptr<VXEffect> effect = VXEffectsCatalog::effectForSettings(entry->toMap());
            if (!effect)
                continue;
            effect->setSuccessor(next);
            next = effect.get();
            chain.push_back(std::move(effect));
        }
        next->setGlobalSettings(globalsForSize(global, 1.0));
        next->setInputImage(crop);
    }
    const QRectF cropExtent = crop.isNull() ? QRectF() : crop.extent();
    Image result = m_overlay.composedOver(m_printImage, cropExtent);
    if (!result.isNull())
        m_printExtent = relativeExtent(result.extent(), cropExtent);
    m_printImage = {};
    m_drawMode = keptMode;
    return result;
}

QImage LMBasicImageholderView::imageForSize(QSizeF global)
{
    const Image image = ciImageForSize(global);
    return LMEnvironment::standard().textureWithCiImage(image, m_colorSpace);
}

// --- Undo and bindings ---

void LMBasicImageholderView::setValue(const QString &key, const QVariant &value)
{
    if (key == QStringLiteral("imagePosition"))
        setImagePosition(value.toPointF());
    else if (key == QStringLiteral("imagePosX"))
        setImagePosX(value.toDouble());
    else if (key == QStringLiteral("imagePosY"))
        setImagePosY(value.toDouble());
    else if (key == QStringLiteral("imageRotation"))
        setImageRotation(value.toDouble());
    else if (key == QStringLiteral("imageScale"))
        setImageScale(value.toDouble());
    else if (key == QStringLiteral("imageFlipped"))
        setImageFlipped(value.toBool());
    else if (key == QStringLiteral("aspectRatio"))
        setAspectRatio(value.toDouble());
    else if (key == QStringLiteral("imageName"))
        setImageName(value.toString());
    else if (key == QStringLiteral("cloudIdentifier"))
        setCloudIdentifier(value.toString());
    else if (key == QStringLiteral("imageType"))
        setImageType(value.toInt());
    else if (key == QStringLiteral("imageLocation"))
        setImageLocation(value.toInt());
    else if (key == QStringLiteral("displayName"))
        setDisplayName(value.toString());
    else if (key == QStringLiteral("image"))
        setImage(cachedImageOf(value));
    else if (key == QStringLiteral("overlayName"))
        setOverlayName(value.toString());
    else
        Log::warning(QStringLiteral("LMBasicImageholderView has no value for key %1").arg(key));
}

// --- Settings panel ---

LMHolderSettingsPanel &LMBasicImageholderView::settingsPanel()
{
    if (!m_settingsPanel)
        m_settingsPanel = new LMHolderSettingsPanel(*this, QString::fromLatin1(metaObject()->className()));
    return *m_settingsPanel;
}

QWidget *LMBasicImageholderView::settingsView()
{
    return settingsPanel().settingsView();
}

double LMBasicImageholderView::settingsHeight()
{
    return settingsPanel().settingsHeight();
}

QString LMBasicImageholderView::effectsSubtitle() const
{
    QString subtitle;
    for (const auto &effect : m_effects)
        subtitle += subtitle.isEmpty() ? effect->displayName() : QStringLiteral(" • ") + effect->displayName();
    return subtitle;
}

// --- Drop badge, catalogue and open panel ---

namespace {
// The catalogue serves one holder at a time, on one category.
QPointer<LMBasicImageholderView> &catalogDelegate()
{
    static QPointer<LMBasicImageholderView> delegate;
    return delegate;
}

int &catalogCategory()
{
    static int category = 0;
    return category;
}

// "public.image" and "com.adobe.pdf" as file name extensions.
QStringList openableExtensions()
{
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.append(QString::fromLatin1(format));
    extensions << QStringLiteral("heic") << QStringLiteral("heif") << QStringLiteral("pdf");
    extensions.removeDuplicates();
    return extensions;
}
} // namespace

void LMBasicImageholderView::showDropZone(bool show)
{
    if (show == m_showsDropZone)
        return;
    m_showsDropZone = show;
    update();
    LMDropView *badge = LMDropView::sharedDropView();
    if (!show) {
        if (badge->parentWidget() == this)
            badge->setParent(nullptr);
        return;
    }
    badge->setIsRemoteControlled(false);
    badge->setTarget(this);
    badge->setAction(QStringLiteral("dropSymbolWasClicked:"));
    const QStringList &categories = LMDocumentController::categoryNames();
    const int type = std::clamp(m_imageType, 0, int(categories.size()) - 1);
    // A free holder recommends no kind of photo.
    badge->setSubTitle(type == 0 ? QVXExtension::localized(QStringLiteral("AnyPhotoFits"))
                                 : QVXExtension::localized(QStringLiteral("WeRecommend"))
                                       .replace(QStringLiteral("%@"), QVXExtension::localized(categories.value(type))));
    badge->setParent(this);
    placeDropBadge();
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *view : views)
        if (view != badge) {
            badge->stackUnder(view);
            break;
        }
    badge->show();
}

void LMBasicImageholderView::placeDropBadge()
{
    // A holder shown before its window was laid out has grown since it took the badge.
    LMDropView *badge = LMDropView::sharedDropView();
    if (badge->parentWidget() == this)
        badge->setFrame(m_imageArea.isEmpty() ? QRectF(bounds()) : m_imageArea);
}

void LMBasicImageholderView::dropSymbolWasClicked()
{
    showDropZone(false);
    setIsActive(true);
    showOpenDialog();
}

int LMBasicImageholderView::imageCatalogCategory() const
{
    if (m_imageType == 1 || (inherits("LMCanvasView") && m_imageType != 2))
        return 0;
    return 1;
}

LMBasicImageholderView *LMBasicImageholderView::imageCatalogDelegate()
{
    return catalogDelegate();
}

int LMBasicImageholderView::imageCatalogShownCategory()
{
    return catalogCategory();
}

bool LMBasicImageholderView::catalogDelegateIsThis() const
{
    return catalogDelegate() == this;
}

bool LMBasicImageholderView::showImageCatalog()
{
    if (catalogDelegateIsThis()) {
        imageCatalogDidClose();
        return false;
    }
    presentImageCatalog(imageCatalogCategory());
    return true;
}

void LMBasicImageholderView::presentImageCatalog(int category)
{
    catalogCategory() = category;
    catalogDelegate() = this;
    if (!isInWindow())
        return;
    VXImageCatalog &catalog = VXImageCatalog::sharedImageCatalog();
    catalog.setActiveCategory(imageCatalogShownCategory());
    catalog.showRight(true, window(), imageCatalogDelegate());
}

void LMBasicImageholderView::imageCatalogSelectImageWithPath(const QString &path)
{
    loadImage(nullptr, path);
}

void LMBasicImageholderView::imageCatalogDidClose()
{
    if (catalogDelegateIsThis()) {
        catalogDelegate() = nullptr;
        VXImageCatalog::sharedImageCatalog().closeForDelegate(this);
    }
    if (!isEditable())
        setIsActive(false);
}

void LMBasicImageholderView::imageCatalogSelectImageWithPath(VXImageCatalog *, const QString &path)
{
    imageCatalogSelectImageWithPath(path);
}

void LMBasicImageholderView::imageCatalogDidClose(VXImageCatalog *)
{
    imageCatalogDidClose();
}

platform::appkit::OpenSavePanel *LMBasicImageholderView::showOpenDialog()
{
    auto *panel = new platform::appkit::OpenSavePanel(platform::appkit::OpenSavePanel::Kind::Open,
                                                      isInWindow() ? window() : nullptr);
    panel->setAllowedFileTypes(openableExtensions());
    panel->setAllowsMultipleSelection(false);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LMBasicImageholderView> holder(this);
    connect(panel, &QDialog::finished, this, [holder, panel](int result) {
        if (holder)
            holder->openPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->URL().toLocalFile());
    });
    if (isInWindow())
        panel->open();
    else
        panel->show();
    return panel;
}

void LMBasicImageholderView::openPanelDidEnd(int result, const QString &path)
{
    // A file that is no readable picture is reported, and the holder keeps its own.
    if (result == 1 && !path.isEmpty() && LMImageFileCheck::isReadableOrAlert(path)) {
        const std::optional<QString> file = LMImageLocator::chosenFile(path);
        VXCachedImage::Pointer image = file ? VXCachedImage::cachedImageURL(*file, imageStrategy) : nullptr;
        if (image)
            loadImage(image, path);
    }
    // Opened on a protected holder, the panel leaves it as it found it: not selected.
    if (!isEditable())
        setIsActive(false);
}
