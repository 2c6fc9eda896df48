// The image holder's description: the keys it reads from a package, each value's kind checked,
// and writes back with its picture, effects and overlay.
#include "application/holders/LMBasicImageholderView.h"

#include "application/package/LMDescriptionValues.h"
#include "application/package/LMImageLocator.h"

#include "platform/foundation/Log.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Stored types run from 0 to 8, so 9 is the first number refused.
constexpr int typeCount = 9;

VXCachedImage::Pointer cachedImageOf(const QVariant &value)
{
    return value.value<VXCachedImage::Pointer>();
}

}  // namespace

// The order of the steps matters: the name gives the path, the path gives the location when none
// is stored, the location gives a missing type, and the type gives a missing protection. Moving
// one of them up would derive it from the values of the earlier setup.
void LMBasicImageholderView::setupWithDictionary(const QVariantMap &description)
{
    using Keys = LMImageholderModel;
    // The earlier value is kept and put back at the end, so a caller that had already turned undo
    // off finds it still off.
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;

    m_model->keepOtherKeys(description);

    m_model->setImageName(LMDescriptionValues::text(description, Keys::keyName).value_or(QString()));
    // A holder that draws its own picture (a text) never stores one: a name would be a file the
    // package lacks.
    if (m_model->imageName().isEmpty() && !m_model->drawsOwnPicture())
        m_model->setImageName(newImageName(QStringLiteral("x.jpg")));

    const std::optional<QString> path = pathForImageName(m_model->imageName());
    // A package's picture that is a named pipe, a socket or a device is never read: the holder
    // stays empty, and the log says why.
    if (!path) {
        if (const std::optional<QString> kind = LMImageLocator(bundle()).notRegularInPackage(m_model->imageName())) {
            platform::foundation::Log::warning(
                QStringLiteral("The picture %1 of the document %2 cannot be read: it is %3. Its holder stays empty.")
                    .arg(m_model->imageName(), bundle(), *kind));
        }
    }
    // A location counts as stored if it is a whole number from 0 to 3. 2.0 is taken as 2, while
    // -1, 2.5 or 4 falls back to the location worked out from the path, or to the resources when
    // no path was found.
    const std::optional<double> storedLocation = LMDescriptionValues::number(description, Keys::keyLocation);
    if (storedLocation && *storedLocation >= 0 && *storedLocation <= 3 && std::floor(*storedLocation) == *storedLocation)
        m_model->setImageLocation(int(*storedLocation));
    else
        m_model->setImageLocation(path ? imageLocationForPath(path) : LMImageLocator::resource);

    if (const std::optional<bool> inside = LMDescriptionValues::flag(description, Keys::keyInside))
        m_model->transform().inside = *inside;

    // A file is read in the background: opening a document waits for no picture.
    const VXCachedImage::Pointer image = cachedImageOf(description.value(Keys::keyImage));
    // A picture carried in the description itself wins over the file. Without either, setImage
    // gets a null pointer, which takes the place of a picture from an earlier setup.
    if (image || !path) {
        setImage(image);
    } else {
        // From here on the name is relative to its location. A resource keeps the part behind the
        // resource folder; elsewhere /a/b/photo.jpg becomes photo.jpg. The load still needs the
        // full path.
        m_model->setImageName(m_model->imageLocation() == LMImageLocator::resource ? LMImageLocator::nameBehindResourceFolder(*path)
                                                                   : QFileInfo(*path).fileName());
        startLoad(*path);
    }

    // Emptied directly in the model, so the setter below starts from no name instead of one left
    // by an earlier setup.
    m_model->setDisplayName(QString());
    setDisplayName(LMDescriptionValues::text(description, Keys::keyDisplayName).value_or(QString()));

    const std::optional<double> type = LMDescriptionValues::number(description, Keys::keyType);
    // A type of 8.0 is taken as 8; 9 or 3.5 is passed over for the type that fits the location.
    if (type && *type >= 0 && *type < typeCount && std::floor(*type) == *type)
        m_model->setImageType(int(*type));
    else
        m_model->setImageType(imageTypeForImageLocation(m_model->imageLocation()));

    // For the cloud identifier, flip, scale and rotation, a missing key leaves the present value
    // untouched.
    if (const std::optional<QString> cloud = LMDescriptionValues::text(description, Keys::keyCloud))
        m_model->setCloudIdentifier(*cloud);
    if (const std::optional<bool> flipped = LMDescriptionValues::flag(description, Keys::keyFlipped))
        setImageFlipped(*flipped);
    if (const std::optional<double> scale = LMDescriptionValues::number(description, Keys::keyScale))
        setImageScale(*scale);
    if (const std::optional<double> rotation = LMDescriptionValues::number(description, Keys::keyRotation))
        setImageRotation(*rotation);
    // The axes fall back separately: a description with X alone moves the picture sideways and
    // keeps its present y.
    setImagePosition({LMDescriptionValues::number(description, Keys::keyX).value_or(m_model->transform().position.x()),
                      LMDescriptionValues::number(description, Keys::keyY).value_or(m_model->transform().position.y())});
    // Without a stored flag, types 1 and 2 start protected, which is why the type has to be
    // settled first.
    m_model->setIsProtected(LMDescriptionValues::flag(description, Keys::keyProtected).value_or(m_model->imageType() == 1 || m_model->imageType() == 2));

    QVariantList effects;
    for (const QVariantMap &settings : LMDescriptionValues::dictionaries(description, Keys::keyEffects))
        effects.append(settings);
    // An empty list is passed on too, since that is what clears the effects of an earlier setup.
    setupEffects(effects);

    // Starting from a new overlay keeps the blend, intensity and picture of an earlier setup from
    // showing through where keys are missing.
    m_model->overlay() = LMHolderOverlay();
    m_model->overlay().setBlendName(LMDescriptionValues::text(description, Keys::keyOverlayBlend).value_or(QString()));
    m_model->overlay().setIntensity(LMDescriptionValues::number(description, Keys::keyOverlayIntensity));
    const QString overlayName = LMDescriptionValues::text(description, Keys::keyOverlayName).value_or(QString());
    if (VXCachedImage::Pointer overlay = cachedImageOf(description.value(Keys::keyOverlayImage)))
        m_model->overlay().setStoredImage(std::move(overlay), overlayName);
    else if (!overlayName.isEmpty())
        m_model->overlay().take(LMHolderOverlay::find(overlayName, bundle(), false));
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

// Both ways of saving meet here. A null resources pointer means that the caller wants the
// description alone, without a map for the pictures.
QVariantMap LMBasicImageholderView::describe(QVariantMap *resources, bool suppressImages)
{
    return m_model->completeDescription(resources, suppressImages);
}

void LMBasicImageholderView::prepareDescription()
{
    // The model names its picture; the view keeps the step for undo, as setImageName does.
    const std::optional<QString> had = m_model->giveMissingName([this](const QString &like) { return newImageName(like); });
    // Undo gets a step only when an earlier name is handed back; neither an empty optional nor a
    // null string registers one.
    if (had && !had->isNull())
        registerUndo(QStringLiteral("imageName"), *had);
    finishLoad();
}
