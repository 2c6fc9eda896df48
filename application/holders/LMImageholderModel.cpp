/*
 * Keeps the state of one picture holder: its picture, names, transform, overlay, effects and
 * protection. That state arrives either through read, which takes it from a stored description, or
 * through takePhoto, which replaces the picture and reports the old values for undoing. A picture
 * file found by read is handed back as a path, and startLoading then reads it in the background;
 * until finishLoading has run, m_image is null and the size comes from the file's header. Methods
 * that need real pixels or a full description therefore finish the load first. In the other
 * direction, describe writes the state back, and pictureSource gathers what a finished rendering
 * is compared with before it is shown again.
 */
#include "application/holders/LMImageholderModel.h"

#include "application/package/LMDescriptionValues.h"
#include "application/package/LMHolderOwner.h"
#include "application/package/LMImageLocator.h"

#include "library/effects/VXEffectsCatalog.h"
#include "library/foundation/GestureUndoRegistration.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/ImageFile.h"

#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <cmath>

using platform::foundation::Log;

namespace {

const QString resourcesKey = QStringLiteral("Resources");
// The name takePhoto stores together with the shared empty image when no picture could be loaded.
const QString noImageFile = QStringLiteral("NoImage.jpg");
// How many kinds of picture a holder may ask for.
constexpr int typeCount = 9;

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

// m_undoSteps is set by changeCloudIdentifier and changeDisplayName, whose registered steps
// capture the raw this pointer.
LMImageholderModel::~LMImageholderModel()
{
    // A step left on the stack must never call back a model that is gone.
    if (m_undoSteps)
        m_undoSteps->removeAllActionsWithTarget(this);
}

// The image is made once, on the first call, and the same pointer is returned from then on.
// marksEmptyPlace depends on this, as it recognises the empty picture by comparing pointers.
VXCachedImage::Pointer LMImageholderModel::emptyImage()
{
    static const VXCachedImage::Pointer image = [] {
        const std::optional<QString> path =
            platform::foundation::Bundle::main().pathForResource(noImageName, QStringLiteral("jpg"));
        VXCachedImage::Pointer cached = VXCachedImage::cachedImageFile(path, pictureStrategy);
        if (!cached) {
            // Stands in when the bundled file cannot be loaded, because takePhoto and takePicture
            // use the result without a null check.
            QImage grey(64, 64, QImage::Format_RGB32);
            grey.fill(QColor(128, 128, 128));
            cached = VXCachedImage::cachedNSImage(grey, pictureStrategy);
        }
        // Shared by every document: once one closes, its pixels go with the closed document's
        // rather than when the drop timer ends.
        platform::foundation::letGoBeforeReturningMemory([weakImage = std::weak_ptr(cached)] {
            // Only the memory forms are dropped. The object itself stays, as the static pointer
            // still holds it and holders may show it again.
            if (const VXCachedImage::Pointer kept = weakImage.lock())
                kept->dropMemoryForms();
        });
        return cached;
    }();
    return image;
}

// A holder counts as empty when it shows the shared image itself, or when its stored name has the
// empty image's base name. The name is not consulted for a picture from outside, so a person's own
// file that happens to have that name still counts as a picture.
bool LMImageholderModel::marksEmptyPlace() const
{
    if (drawsOwnPicture())
        return false;
    return (m_image && m_image == emptyImage())
           || (m_imageLocation != LMImageLocator::outside && QFileInfo(m_imageName).completeBaseName() == noImageName);
}

// Works from the current m_imageLocation and m_imageName, so the result depends on when it is
// called relative to changes of those two. A resource's own name is preferred, then its options as
// a numbered or qualified photo title, then the unnamed title.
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

// Tries the given image first, then the cached file, then a direct decode, and ends with the
// shared empty image, so the holder has a picture whatever happens. The new values are first
// worked out in locals and then assigned in a fixed order, with the previous ones collected for
// m_photoTaken. An empty request is treated as a request for the empty image.
void LMImageholderModel::takePhoto(VXCachedImage::Pointer image, const QString &requested, LMHolderOwner *owner)
{
    const auto newImageName = [owner](const QString &forName) { return owner ? owner->imageNameFor(forName) : QString(); };
    const QString name = requested.isEmpty() ? noImageName : requested;
    const VXResourceInfo info = QVXExtension::resourceInfo(QFileInfo(name).fileName());
    // The person's own files come as paths; stored names only resolve inside the allowed folders.
    const LMImageLocator locator(m_bundle);
    std::optional<QString> path = QFileInfo(name).isAbsolute() ? LMImageLocator::chosenFile(name)
                                                               : locator.pathForImageName(name);
    // An absolute path that gave no file may still point into a resource folder. The part behind
    // that folder is then looked up as a stored name.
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
            // Second attempt, decoding without the cache's file loader. The bitmap is also what
            // tells here whether the picture has transparency, which later picks the extension of
            // a new name.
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
    // The location keeps its initial value, resource, so the failed file is not treated as a
    // person's own picture.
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
        // Still empty when the owner gave no name for the requested one. The extension follows
        // transparency: X.png keeps an alpha channel, X.jpg is for opaque pictures. Without an
        // owner this call yields an empty string too.
        if (newName.isEmpty())
            newName = newImageName(inside ? QStringLiteral("X.png") : QStringLiteral("X.jpg"));
    }
    // Set before the display name is worked out, since displayNameFor reads the location through
    // fallbackDisplayName.
    m_imageLocation = location;
    QString display;
    if (!info.name.isEmpty()) {
        display = imageTitle(info.name);
    } else {
        const VXResourceInfo stored = QVXExtension::resourceInfo(QFileInfo(newName).fileName());
        if (stored.options)
            display = photoTitle(*stored.options);
    }

    // Receives the old value of each property just before it is overwritten. The type and display
    // name are filled in only when they are reassigned.
    Replaced replaced;
    const int impliedType = LMImageLocator::imageTypeForImageLocation(location);
    // An implied type of 0 does not overwrite a type of 3 or more. For example, type 5 with
    // implied type 0 stays 5 and is not recorded as replaced, while type 1 becomes 0.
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
    // Called last, so the receiver finds the model already in its new state and gets the old
    // values as the argument.
    if (m_photoTaken)
        m_photoTaken(replaced);
}

// Protection matters only inside an owner that is not editable itself. Without an owner, or with
// an editable one, a protected holder can be edited.
bool LMImageholderModel::isEditableIn(const LMHolderOwner *owner) const
{
    return !(owner && !owner->isEditable() && m_isProtected);
}

// A null identifier means there was none, and replacing it records no step; an empty but non-null
// one does record a step. The step calls this method again with the previous value, so running it
// during an undo registers the matching redo.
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

// An unchanged name returns early and leaves no undo step. An empty name passes that check on
// purpose of the condition, because it asks for the fallback title to be worked out afresh.
// Undoing comes back through here, so it registers the redo and notifies m_displayNameChanged as
// well.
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

// The name is inserted after the effect's own settings and so wins over an entry of the same key.
// The list has the form that effectFor takes apart again, one dictionary per effect in chain
// order.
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

// Keys this model does not know are kept so that describe can write them back unchanged. Each key
// that describe may leave out has to be listed here: otherwise, say, an old overlay name would
// come back from m_otherKeys after the overlay had lost its name.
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

// Returns the path of a picture file the caller still has to load, or nothing when the picture is
// already in place. The effects are left alone; readAlone does both remaining parts.
std::optional<QString> LMImageholderModel::read(const QVariantMap &description, LMHolderOwner *owner)
{
    namespace Values = LMDescriptionValues;
    keepOtherKeys(description);

    m_imageName = Values::text(description, keyName).value_or(QString());
    // A holder that draws its own picture (a text) never stores one: a name would be a file the
    // package lacks.
    if (m_imageName.isEmpty() && !drawsOwnPicture())
        m_imageName = owner ? owner->imageNameFor(QStringLiteral("x.jpg")) : QString();

    const LMImageLocator locator(m_bundle);
    const std::optional<QString> path = locator.pathForImageName(m_imageName);
    // A package's picture that is a named pipe, a socket or a device is never read: the holder
    // stays empty, and the log says why.
    if (!path) {
        if (const std::optional<QString> kind = locator.notRegularInPackage(m_imageName)) {
            Log::warning(QStringLiteral("The picture %1 of the document %2 cannot be read: it is %3. Its holder stays empty.")
                             .arg(m_imageName, m_bundle, *kind));
        }
    }
    // Accepted only as a whole number from 0 to 3. A stored 2.5 or 4 is ignored, and the location
    // is derived from the path instead.
    const std::optional<double> storedLocation = Values::number(description, keyLocation);
    if (storedLocation && *storedLocation >= 0 && *storedLocation <= 3 && std::floor(*storedLocation) == *storedLocation)
        m_imageLocation = int(*storedLocation);
    else
        m_imageLocation = path ? LMImageLocator::imageLocationForPath(path) : int(LMImageLocator::resource);

    if (const std::optional<bool> inside = Values::flag(description, keyInside))
        m_transform.inside = *inside;

    std::optional<QString> file;
    const VXCachedImage::Pointer image = description.value(keyImage).value<VXCachedImage::Pointer>();
    // A picture carried in the description wins over a file. With neither, takePicture receives
    // null and puts in the empty image. Either way the transparency flag read above is replaced by
    // the picture's own.
    if (image || !path) {
        takePicture(image);
    } else {
        // A resource keeps its path below the resource folder, while a picture from elsewhere
        // keeps the bare file name.
        m_imageName = m_imageLocation == LMImageLocator::resource ? LMImageLocator::nameBehindResourceFolder(*path)
                                                                  : QFileInfo(*path).fileName();
        file = path;
    }

    // Comes after the name and location are settled, as the fallback title is built from them.
    m_displayName = displayNameFor(Values::text(description, keyDisplayName).value_or(QString()));

    const std::optional<double> type = Values::number(description, keyType);
    if (type && *type >= 0 && *type < typeCount && std::floor(*type) == *type)
        m_imageType = int(*type);
    else
        m_imageType = LMImageLocator::imageTypeForImageLocation(m_imageLocation);

    if (const std::optional<QString> cloud = Values::text(description, keyCloud))
        m_cloudIdentifier = *cloud;
    if (const std::optional<bool> flipped = Values::flag(description, keyFlipped))
        m_transform.flipped = *flipped;
    // A value that does not differ, by the geometry's own measure, leaves the current one
    // untouched. The same holds for the rotation and position below, and absent keys change
    // nothing.
    if (const std::optional<double> scale = Values::number(description, keyScale);
        scale && LMHolderGeometry::differs(m_transform.scale, *scale))
        m_transform.scale = LMHolderGeometry::clampedScale(*scale);
    if (const std::optional<double> rotation = Values::number(description, keyRotation);
        rotation && LMHolderGeometry::differs(m_transform.rotation, *rotation))
        m_transform.rotation = LMHolderGeometry::normalisedRotation(*rotation);
    const QPointF position(Values::number(description, keyX).value_or(m_transform.position.x()),
                           Values::number(description, keyY).value_or(m_transform.position.y()));
    if (LMHolderGeometry::differs(m_transform.position.x(), position.x())
        || LMHolderGeometry::differs(m_transform.position.y(), position.y()))
        m_transform.position = position;
    // Without a stored flag, types 1 and 2 are protected and the others are not, so the type must
    // be known by now.
    m_isProtected = Values::flag(description, keyProtected).value_or(m_imageType == 1 || m_imageType == 2);

    // Starting from a fresh overlay keeps settings of an earlier read from surviving when their
    // keys are absent. An image in the description is preferred; a name alone is looked up.
    m_overlay = LMHolderOverlay();
    m_overlay.setBlendName(Values::text(description, keyOverlayBlend).value_or(QString()));
    m_overlay.setIntensity(Values::number(description, keyOverlayIntensity));
    const QString overlayName = Values::text(description, keyOverlayName).value_or(QString());
    if (VXCachedImage::Pointer overlay = description.value(keyOverlayImage).value<VXCachedImage::Pointer>())
        m_overlay.setStoredImage(std::move(overlay), overlayName);
    else if (!overlayName.isEmpty())
        m_overlay.take(LMHolderOverlay::find(overlayName, m_bundle, false));
    return file;
}

// For a model that is read without anyone else managing its loading and effects. Entries for which
// no effect can be made are logged and skipped, so the chain may end up shorter than the stored
// list while keeping its order.
void LMImageholderModel::readAlone(const QVariantMap &description, LMHolderOwner *owner, const QObject *context)
{
    if (const std::optional<QString> file = read(description, owner))
        startLoading(*file, context);
    m_effects.clear();
    for (const QVariant &settings : effectChainSettings(description)) {
        if (std::unique_ptr<VXEffect> effect = effectFor(settings))
            m_effects.push_back(std::move(effect));
    }
}

QVariantList LMImageholderModel::effectChainSettings(const QVariantMap &description)
{
    QVariantList settings;
    for (const QVariantMap &entry : LMDescriptionValues::dictionaries(description, keyEffects))
        settings.append(entry);
    return settings;
}

// An entry that is not a dictionary is never offered to the catalog. It gives null and a log line,
// just like a dictionary the catalog cannot turn into an effect.
std::unique_ptr<VXEffect> LMImageholderModel::effectFor(const QVariant &entry)
{
    const QVariantMap dictionary = entry.toMap();
    std::unique_ptr<VXEffect> effect =
        entry.typeId() == QMetaType::QVariantMap ? VXEffectsCatalog::effectForSettings(dictionary) : nullptr;
    if (!effect)
        Log::warning(QStringLiteral("No effect for dict: %1").arg(platform::foundation::PropertyList::description(dictionary)));
    return effect;
}

// The pending load is dropped first so that its result cannot replace this picture later. Null
// stands for the empty image.
void LMImageholderModel::takePicture(VXCachedImage::Pointer image)
{
    dropPendingLoad();
    m_image = image ? std::move(image) : emptyImage();
    m_transform.inside = m_image->hasTransparency();
}

// The header is read at once, so size and transparency are known before the pixels are. Without a
// readable header the file goes through the cache immediately, no load is left pending, and
// nothing is returned.
std::optional<LMImageLoad::Header> LMImageholderModel::startLoading(const QString &path, const QObject *context)
{
    const std::optional<LMImageLoad::Header> header = LMImageLoad::readHeader(path);
    if (!header) {
        takePicture(VXCachedImage::cachedImageFile(path, pictureStrategy));
        return std::nullopt;
    }
    m_image = nullptr;
    m_readingSize = header->size;
    m_transform.inside = header->hasAlpha;
    // The same file is already being read, so that load goes on instead of being started again.
    if (m_load && m_loadPath == path)
        return header;
    // The callback holds the ticket weakly, and the model owns it. Once another load replaces this
    // one or the model is destroyed, the ticket expires and a late callback does nothing.
    auto ticket = std::make_shared<int>();
    auto load = std::make_unique<LMImageLoad>(path, [this, held = std::weak_ptr<int>(ticket)] {
        if (!held.expired())
            finishLoading();
    }, context);
    // Must come before the two assignments below, because setPendingLoad clears the path and the
    // ticket.
    setPendingLoad(std::move(load));
    m_loadPath = path;
    m_loadTicket = std::move(ticket);
    return header;
}

void LMImageholderModel::setPendingLoad(std::unique_ptr<LMImageLoad> load)
{
    m_load = std::move(load);
    m_loadPath.clear();
    m_loadTicket.reset();
}

// While the file is being read, the size from its header stands in, so layout need not wait. With
// neither picture nor load the size is zero.
QSizeF LMImageholderModel::pictureSize() const
{
    if (m_image)
        return m_image->pixelSize();
    return m_load ? m_readingSize : QSizeF(0, 0);
}

// Takes the result out of the pending load and ends that load, so a second call returns null. Null
// also comes back when the read gave no picture.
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
    // The picture has to be in place before describing, since describe leaves out both image and
    // name while m_image is null. A registered m_beforeDescribing takes over that duty.
    if (m_beforeDescribing)
        m_beforeDescribing();
    else
        finishLoading();
    return describe(resources, suppressImages);
}

// Does nothing when no load is pending, so it can be called freely before pixels are needed. With
// m_finishingLoad set, that callback has to fetch the picture itself; otherwise it is taken here
// and the header's transparency flag is replaced by the decoded picture's.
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

// The limit depends on real pixels, hence the wait. The canvas is passed with height 1, so a ratio
// of 1.5 goes in as 1.5 by 1.
double LMImageholderModel::maxCanvasWidth(double canvasRatio)
{
    finishLoading();
    const QSizeF pixels = m_image ? QSizeF(m_image->pixelSize()) : QSizeF();
    return LMHolderGeometry::maxCanvasWidth(pixels, QSizeF(canvasRatio, 1), m_holderSize, m_transform.scale, m_transform.inside);
}

// The portion is the width after scaling: a size 300 wide at scale 2 gives 600.
QVariantMap LMImageholderModel::effectGlobals(QSizeF size, double scale) const
{
    return {{QStringLiteral("portion"), size.width() * scale},
            {QStringLiteral("lengthScale"), scale},
            {QStringLiteral("keepInside"), false}};
}

platform::imaging::Image LMImageholderModel::sourcePicture(QSizeF area) const
{
    if (drawsOwnPicture())
        return drawnPicture(area);
    return m_image ? m_image->ciImage() : platform::imaging::Image();
}

// Used for the stored description and for comparing renderings, so a key added here is saved and
// also makes an earlier rendering stale when its value changes.
void LMImageholderModel::insertPictureTransform(QVariantMap &map) const
{
    map.insert(keyInside, m_transform.inside);
    map.insert(keyFlipped, m_transform.flipped);
    map.insert(keyScale, m_transform.scale);
    map.insert(keyRotation, m_transform.rotation);
    map.insert(keyX, m_transform.position.x());
    map.insert(keyY, m_transform.position.y());
}

void LMImageholderModel::insertOverlaySettings(QVariantMap &map) const
{
    if (!m_overlay.blendName().isEmpty())
        map.insert(keyOverlayBlend, m_overlay.blendName());
    if (m_overlay.intensity())
        map.insert(keyOverlayIntensity, *m_overlay.intensity());
    if (!m_overlay.name().isEmpty())
        map.insert(keyOverlayName, m_overlay.name());
}

// Two equal sources mean that a kept rendering may be shown again. A new property that changes how
// the holder looks has to go in here, or shownPictureForCanvas would keep returning the old
// rendering.
LMPictureSource LMImageholderModel::pictureSource() const
{
    LMPictureSource source;
    source.addObject(m_image);
    source.addObject(m_overlay.image());
    QVariantMap settings;
    insertPictureTransform(settings);
    insertOverlaySettings(settings);
    settings.insert(keyEffects, effectsSettings());
    settings.insert(QStringLiteral("holderSize"), m_holderSize);
    settings.insert(QStringLiteral("aspectRatio"), m_aspectRatio);
    source.insert(settings);
    return source;
}

// Returns the kept rendering only if it matches the current state, the canvas shape and the needed
// resolution; null tells the caller it cannot be reused. The pointer refers to the model's own
// copy and ends with it.
const LMImageholderModel::ShownPicture *LMImageholderModel::shownPictureForCanvas(QSizeF canvas)
{
    if (!m_shownPicture || isLoading())
        return nullptr;
    // A changed source makes the rendering useless for any canvas, so it is discarded. The
    // refusals below depend on the canvas asked for and leave it in place.
    if (!(m_shownPicture->source == pictureSource())) {
        m_shownPicture.reset();
        return nullptr;
    }
    // Canvases shown on a screen and drawn for a file are rounded to whole pixels apart.
    constexpr double shapeTolerance = 0.02;
    // A canvas without height gives ratio 0, which fails the test below. With a kept ratio of 1.5,
    // a canvas of 1.52 is about 1.3 percent off and passes, while 1.54 is about 2.7 percent off
    // and is refused. The negated comparison also refuses a result that is not a number.
    const double ratio = canvas.height() > 0 ? canvas.width() / canvas.height() : 0;
    const QRectF &extent = m_shownPicture->extent;
    if (!(std::abs(ratio / m_shownPicture->canvasRatio - 1) <= shapeTolerance) || extent.isEmpty())
        return nullptr;
    const QSizeF relative = sizeOnCanvas(canvas);
    const QImage &picture = m_shownPicture->picture;
    // The rendering may be enlarged up to twice. If the holder takes half of a canvas 2000 wide
    // and the extent is 1, it covers 1000 pixels: a rendering 500 wide is enough, one 499 wide is
    // not.
    if (2 * picture.width() < relative.width() * extent.width() * canvas.width()
        || 2 * picture.height() < relative.height() * extent.height() * canvas.height())
        return nullptr;
    return &*m_shownPicture;
}

// Without resources, pictures are put into the description itself. With resources, they go into
// that map and the description refers to them by name; suppressImages keeps the holder's picture
// out of the map and leaves the overlay's in the description.
QVariantMap LMImageholderModel::describe(QVariantMap *resources, bool suppressImages) const
{
    if (resources) {
        // The list already there is extended rather than replaced, so holders described into the
        // same map add up their references.
        QStringList references = resources->value(resourcesKey).toStringList();
        for (const auto &effect : m_effects)
            effect->addResourcesToArray(references);
        if (!references.isEmpty())
            resources->insert(resourcesKey, references);
    }
    // The kept foreign keys go in first, so that the model's own values win.
    QVariantMap description = m_otherKeys;
    if (!m_cloudIdentifier.isEmpty())
        description.insert(keyCloud, m_cloudIdentifier);
    description.insert(keyProtected, m_isProtected);
    insertPictureTransform(description);
    if (!m_displayName.isEmpty())
        description.insert(keyDisplayName, m_displayName);
    description.insert(keyType, m_imageType);
    // Left out when resources are collected; read then derives the location from where the file is
    // found.
    if (!resources)
        description.insert(keyLocation, m_imageLocation);

    insertOverlaySettings(description);
    if (m_overlay.hasImage() && !m_overlay.isBundleOverlay()) {
        const QVariant picture = QVariant::fromValue(m_overlay.image());
        if (!resources || suppressImages) {
            description.insert(keyOverlayImage, picture);
        } else {
            // The overlay's name may already be taken in the map, so it gets a free one, and the
            // description stores that instead of the picture.
            const QString unique = uniqueName(m_overlay.name(), resources->keys());
            resources->insert(unique, picture);
            description.insert(keyOverlayImage, unique);
        }
    }

    if (m_image) {
        if (!resources)
            description.insert(keyImage, QVariant::fromValue(m_image));
        else if (m_imageLocation == LMImageLocator::outside && !suppressImages && !m_imageName.isEmpty())
            resources->insert(m_imageName, QVariant::fromValue(m_image));
        // A holder showing no picture of its own under no name (a canvas without a background)
        // names none, as it was read.
        if (!m_imageName.isEmpty())
            description.insert(keyName, m_imageName);
    }
    description.insert(keyEffects, effectsSettings());
    return description;
}

// Applies only to a nameless picture from outside. Returns the previous name when one was given,
// so the caller can tell a change from nothing to do.
std::optional<QString> LMImageholderModel::giveMissingName(const std::function<QString(const QString &like)> &nameFor)
{
    if (!m_imageName.isEmpty() || m_imageLocation != LMImageLocator::outside)
        return std::nullopt;
    const QString had = m_imageName;
    m_imageName = nameFor(m_transform.inside ? QStringLiteral("x.png") : QStringLiteral("x.jpg"));
    return had;
}

// Gives a name not found in names. Without a name it draws eight random letters and digits, with
// no extension, until they are free. If photo.jpg is taken, the result is photo 2.jpg, then photo
// 3.jpg; a name without an extension gets png.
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
    // Cuts the extension and its dot: photo.jpg has 9 characters, and 9 - 3 - 1 leaves the 5 of
    // photo.
    QString base = extension.isEmpty() ? *name : name->left(name->size() - extension.size() - 1);
    if (extension.isEmpty())
        extension = QStringLiteral("png");
    QString candidate = base + QLatin1Char('.') + extension;
    for (int counter = 2; names.contains(candidate); ++counter)
        candidate = QStringLiteral("%1 %2.%3").arg(base).arg(counter).arg(extension);
    return candidate;
}
