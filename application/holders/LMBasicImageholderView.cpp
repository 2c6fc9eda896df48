// The image holder's set-up and content: its picture and names, the overlay, undoable values and
// bindings, the settings panel, the drop badge and the open panel.
#include "application/holders/LMBasicImageholderView.h"

#include "application/scene/LMDropView.h"
#include "application/package/LMHolderOwner.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/package/LMImageFileCheck.h"
#include "application/package/LMImageLocator.h"
#include "application/package/LMTemplateCategories.h"
#include "application/scene/LMTextureRenderer.h"

#include "library/foundation/GestureUndoRegistration.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <algorithm>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::imaging::Image;

namespace {

// Pictures opened through the panel are read with the same strategy the model names for its own.
constexpr auto imageStrategy = LMImageholderModel::pictureStrategy;

}  // namespace

// Ties the view to its model by four hooks through which the model calls back: before it is
// described, when a background read must be finished, when it took a photo and when its display
// name changed. The hooks capture this view, so the destructor has to clear them. Without a model
// the view makes its own, so m_model is never null afterwards.
LMBasicImageholderView::LMBasicImageholderView(LMHolderOwner *theme, std::shared_ptr<LMImageholderModel> model)
    : m_themeObject(theme ? theme->ownerObject() : nullptr)
    , m_theme(theme)
    , m_model(model ? std::move(model) : std::make_shared<LMImageholderModel>())
{
    if (!theme) {
        m_model->setHolderSize(QSizeF(1, 1));
        m_canvasSize = QSizeF(1, 1);
    } else {
        m_model->setHolderSize(QSizeF(0, 0));
        m_canvasSize = QSizeF(0, 0);
    }
    m_model->setBeforeDescribing([this] { prepareDescription(); });
    m_model->setFinishingLoad([this] { finishLoad(); });
    m_model->setPhotoTaken([this](const LMImageholderModel::Replaced &replaced) { followPhoto(replaced); });
    m_model->setDisplayNameChanged([this] {
        NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
    });
    generalSetup();
    m_screenScale = 1.0;
    installImageKeyCommands();
    // The drop badge's button names its action; a view performs actions through its handlers.
    setCommandHandler(QStringLiteral("dropSymbolWasClicked:"), [this](QObject *) { dropSymbolWasClicked(); });
}

LMBasicImageholderView::~LMBasicImageholderView()
{
    // The theme keeps the model after its view is gone.
    m_model->setBeforeDescribing({});
    // Cleared because the hooks hold a plain pointer to this view, which a model that lives on
    // would otherwise still call.
    m_model->setFinishingLoad({});
    m_model->setPhotoTaken({});
    m_model->setDisplayNameChanged({});
    // The effect rows show the effects' settings: they go while the effects still stand.
    delete m_settingsPanel;
    m_settingsPanel = nullptr;
    // The timers are shared objects, so dropping this view's pointers need not stop them;
    // invalidating does. Those that were never started are null.
    for (const auto &timer : {m_updateCropTimer, m_updateScreenCropTimer, m_updateEffectsTimer, m_cleanEffectsTimer,
                              m_hideProtectionTimer}) {
        if (timer)
            timer->invalidate();
    }
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
    // The effects belong to the model and may outlive this view, which can itself be the successor
    // at the end of their chain.
    for (const auto &effect : m_model->effects())
        effect->setSuccessor(nullptr);
    // Undo steps name this view as their target, and the theme's manager lives on; a step left
    // there would act on a destroyed view.
    if (platform::foundation::UndoManager *manager = theme() ? theme()->undoManager() : nullptr)
        manager->removeAllActionsWithTarget(this);
}

VXCachedImage::Pointer LMBasicImageholderView::emptyImage()
{
    return LMImageholderModel::emptyImage();
}

void LMBasicImageholderView::setBundle(const QString &packagePath)
{
    LMHolder::setBundle(packagePath);
    m_model->setBundle(packagePath);
}

// Runs once, with the renderer as the mark that it has run. It resets scale, rotation, position
// and effects even in a model handed to the constructor, so values that are to last must be set
// after construction.
void LMBasicImageholderView::generalSetup()
{
    if (m_renderer)
        return;
    const bool undo = m_undoEnabled;
    m_undoEnabled = false;
    m_effectExtent = QRectF(0, 0, 1, 1);
    setDefaults();
    m_undoEnabled = undo;
    m_model->transform().inside = true;
    // Called with each finished render. The extent is set before the texture, so an override of
    // setTexture() already finds the extent that belongs to it; the picture is offered to the
    // model last.
    m_renderer = std::make_unique<LMTextureRenderer>(
        [this](const Image &rendered, const QImage &texture) {
            setEffectExtent(LMHolderRenderer::relativeExtent(rendered.extent(), m_cropExtent));
            setTexture(texture);
            keepFinalPicture();
        });
}

// Writes straight into the model's transform, past the setters, so no undo step is registered and
// no crop is asked for. Position (0.5, 0.5) is the centre in relative coordinates. The flag at the
// end makes the emptied chain be linked anew.
void LMBasicImageholderView::setDefaults()
{
    m_drawMode = DrawMode::fullScreen;
    m_renderTimeFactor = 1.0;
    m_model->transform().scale = 1.0;
    m_model->transform().rotation = 0.0;
    m_model->transform().position = QPointF(0.5, 0.5);
    m_model->effects().clear();
    m_effectChainNeedsUpdate = true;
}

// --- Content ---

LMHolderOwner *LMBasicImageholderView::theme() const
{
    // The guarded pointer turns null by itself when the theme's object is destroyed, while m_theme
    // would keep its old address. Hence the two are set together, and m_theme is read through this
    // method.
    return m_themeObject ? m_theme : nullptr;
}

void LMBasicImageholderView::setTheme(LMHolderOwner *theme)
{
    m_themeObject = theme ? theme->ownerObject() : nullptr;
    m_theme = theme;
}

// Null is how undo is switched off: with undo disabled or no theme, callers skip both registration
// and grouping. Methods that open a group fetch the manager once, so that the beginning and the
// end go to the same one.
platform::foundation::UndoManager *LMBasicImageholderView::undoManager() const
{
    return m_undoEnabled && theme() ? theme()->undoManager() : nullptr;
}

// Must be called before the value is changed, with the old value. The keys registered in this
// class's setters and in followPhoto() each have a branch in setValue(), which a new key needs
// too.
void LMBasicImageholderView::registerUndo(const QString &key, const QVariant &value)
{
    if (platform::foundation::UndoManager *manager = undoManager())
        QVXExtension::registerMouseAwareUndoWithTarget(*manager, this, value, key, m_gestureRunning);
}

bool LMBasicImageholderView::isEditable() const
{
    return m_model->isEditableIn(theme());
}

VXCachedImage::Pointer LMBasicImageholderView::image()
{
    finishLoad();
    return m_model->image();
}

void LMBasicImageholderView::startLoad(const QString &path)
{
    // The model takes the picture in through finishLoad() once it is read.
    const std::optional<LMImageLoad::Header> header = m_model->startLoading(path, this);
    // Without a header there is nothing to wait for, so the picture the model has now is shown at
    // once. With one, the extent is known before the pixels are, and layout need not wait for the
    // read.
    if (!header) {
        setImage(m_model->image());
        return;
    }
    m_imageExtent = QRectF(QPointF(), m_model->pictureSize());
    m_colorSpace = QColorSpace(QColorSpace::SRgb);
}

// Blocks until the background read is done, then shows its picture. The model calls this through
// its hook, and image() calls it before answering. When nothing is being read it returns at once,
// so it may be called at any time.
void LMBasicImageholderView::finishLoad()
{
    if (!m_model->isLoading())
        return;
    const VXCachedImage::Pointer loaded = m_model->waitForPicture();
    const bool undo = m_undoEnabled;
    // Reading the picture a description names is no edit of the person's, so it must leave no undo
    // step. The previous setting is put back, as undo may have been off already.
    m_undoEnabled = false;
    setImage(loaded);
    m_undoEnabled = undo;
}

void LMBasicImageholderView::setImage(VXCachedImage::Pointer image)
{
    // A newer image replaces one still being read.
    m_model->dropPendingLoad();
    // The old picture is registered before the model lets go of it, and the undo step then keeps
    // it alive.
    if (m_model->image() && undoManager())
        registerUndo(QStringLiteral("image"), QVariant::fromValue(m_model->image()));
    // A null picture becomes the shared empty one, so an undo value or a failed read that holds
    // nothing still leaves something to show.
    m_model->setImage(image ? std::move(image) : emptyImage());
    // Set in the transform directly, since showImageTaken() asks for the new crop anyway. A choice
    // made earlier through setImageInside() is replaced with each new picture.
    m_model->transform().inside = m_model->image() && m_model->image()->hasTransparency();
    showImageTaken();
}

void LMBasicImageholderView::showImageTaken()
{
    // The size only: a photo drawn smaller is never decoded whole.
    m_imageExtent = QRectF(QPointF(), m_model->pictureSize());
    // Put off to the next pass of the event loop, so that a picture, its name and its category
    // changed together cost one crop.
    updateCrop(CropUpdate::nextPass);
    m_colorSpace = QColorSpace(QColorSpace::SRgb);
}

void LMBasicImageholderView::setImageName(const QString &name)
{
    // A null name means none was ever given, and there is nothing to go back to. An empty but
    // non-null name still gets its undo step.
    if (!m_model->imageName().isNull())
        registerUndo(QStringLiteral("imageName"), m_model->imageName());
    m_model->setImageName(name);
}

void LMBasicImageholderView::setCloudIdentifier(const QString &identifier)
{
    // The model registers the undo step itself; it is handed null while undo is off.
    m_model->changeCloudIdentifier(identifier, undoManager());
}

void LMBasicImageholderView::setImageLocation(int location)
{
    registerUndo(QStringLiteral("imageLocation"), m_model->imageLocation());
    m_model->setImageLocation(location);
}

void LMBasicImageholderView::setImageType(int type)
{
    registerUndo(QStringLiteral("imageType"), m_model->imageType());
    m_model->setImageType(type);
}

void LMBasicImageholderView::setImageInside(bool inside)
{
    m_model->transform().inside = inside;
    updateCrop(CropUpdate::nextPass);
}

void LMBasicImageholderView::setIsProtected(bool isProtected)
{
    m_model->setIsProtected(isProtected);
    // A lock hint on screen was raised for the old state, so it goes with any setting of the
    // protection.
    if (m_showsLock)
        hideProtection();
}

// Swaps in the shared empty picture and its name. Both setters register their own step, and the
// group joins them, so that one undo brings back picture and name together.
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

void LMBasicImageholderView::setDisplayName(const QString &name)
{
    m_model->changeDisplayName(name, undoManager());
}

QString LMBasicImageholderView::settingsSubtitle() const
{
    QString subtitle;
    // Two effects named A and B give "A • B". The separator depends on the text so far, not on the
    // index, so a first effect with an empty name leaves no leading bullet.
    for (const std::unique_ptr<VXEffect> &effect : m_model->effects())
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

// The directory and the last extension go, and so does a ten-character prefix that starts with
// "QVX-": "QVX-00001-Beach.png" gives "Beach", while "a.b.png" gives "a.b". A prefixed base of ten
// characters or fewer gives an empty name.
QString LMBasicImageholderView::baseNameFor(const QString &path)
{
    const QString base = QFileInfo(path).completeBaseName();
    return base.startsWith(QStringLiteral("QVX-")) ? base.mid(10) : base;
}

QString LMBasicImageholderView::newImageName(const QString &forName)
{
    return theme() ? theme()->imageNameFor(forName) : QString();
}

// Changes nothing in the view itself: the model takes the picture and reports what it replaced
// through its hook, which runs followPhoto(). Undo and display are handled there, so other callers
// of the model's takePhoto() get the same treatment.
void LMBasicImageholderView::loadImage(VXCachedImage::Pointer image, const QString &requested)
{
    m_model->takePhoto(std::move(image), requested, theme());
}

// The model already holds the new values here, so the old ones must come from the report. A part
// that is absent or null was not replaced and gets no undo step.
void LMBasicImageholderView::followPhoto(const LMImageholderModel::Replaced &replaced)
{
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    if (replaced.imageType)
        registerUndo(QStringLiteral("imageType"), *replaced.imageType);
    if (replaced.displayName) {
        // A display name that was never given is stored as an empty, non-null string, so undoing
        // leads back to an empty name.
        registerUndo(QStringLiteral("displayName"), replaced.displayName->isNull() ? QString(QLatin1String("")) : *replaced.displayName);
        NotificationCenter::defaultCenter().post(imageViewChangedNotification, static_cast<const QObject *>(this));
    }
    if (!replaced.imageName.isNull())
        registerUndo(QStringLiteral("imageName"), replaced.imageName);
    if (replaced.image && manager)
        registerUndo(QStringLiteral("image"), QVariant::fromValue(replaced.image));
    // One step for the new picture with all that follows it (category, name), named after the
    // picture rather than whichever of them came first.
    if (manager && manager->isUndoRegistrationEnabled() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(QVXExtension::localized(QStringLiteral("image")));
    // The group is closed before the picture is shown, so that nothing the display sets off falls
    // into the step.
    if (manager)
        manager->endUndoGrouping();
    showImageTaken();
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
    // Taken before the overlay changes, in the form setOverlayName() accepts again when the step
    // is undone.
    registerUndo(QStringLiteral("overlayName"), m_model->overlay().restorableName());
    // Choosing no overlay removes the picture; a name that finds nothing leaves it.
    if (name.isEmpty())
        m_model->overlay().clear();
    else
        m_model->overlay().take(LMHolderOverlay::find(name, bundle(), chosen));
    if (manager)
        manager->endUndoGrouping();
    updateOverlay();
}

void LMBasicImageholderView::setOverlayBlendName(const QString &name)
{
    m_model->overlay().setBlendName(name);
    updateOverlay();
}

void LMBasicImageholderView::setOverlayIntensity(std::optional<double> intensity)
{
    m_model->overlay().setIntensity(intensity);
    updateOverlay();
}

void LMBasicImageholderView::updateOverlay()
{
    // An overlay lies on the result of the effects, so the effects are updated while the crop is
    // kept; false lets several changes run together.
    updateEffectsInstantly(false);
}

// --- Undo and bindings ---

void LMBasicImageholderView::setValue(const QString &key, const QVariant &value)
{
    // Goes through the public setters, not the model, so setting a value also updates the display,
    // and setters that register undo note the value being replaced, which is what makes redo
    // possible. A value that does not convert arrives as the type's default, such as 0. An unknown
    // key only logs a warning.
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
        setImage(value.value<VXCachedImage::Pointer>());
    else if (key == QStringLiteral("overlayName"))
        setOverlayName(value.toString());
    else
        Log::warning(QStringLiteral("LMBasicImageholderView has no value for key %1").arg(key));
}

// --- Settings panel ---

LMHolderSettingsPanel &LMBasicImageholderView::settingsPanel()
{
    // The class name comes from the meta object, so a subclass with its own Q_OBJECT is passed
    // under its own name. This view deletes the panel in its destructor, while the effects its
    // rows show still exist.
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
    // Asking for the height alone also makes the panel.
    return settingsPanel().settingsHeight();
}

QString LMBasicImageholderView::effectsSubtitle() const
{
    QString subtitle;
    for (const auto &effect : m_model->effects())
        subtitle += subtitle.isEmpty() ? effect->displayName() : QStringLiteral(" • ") + effect->displayName();
    return subtitle;
}

// --- Drop badge and open panel ---

namespace {
// "public.image" and "com.adobe.pdf" as file name extensions.
QStringList openableExtensions()
{
    QStringList extensions;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        extensions.append(QString::fromLatin1(format));
    // Whether Qt lists these depends on the image plugins installed, so they are added in any case
    // and the duplicates removed afterwards.
    extensions << QStringLiteral("heic") << QStringLiteral("heif") << QStringLiteral("pdf");
    extensions.removeDuplicates();
    return extensions;
}
} // namespace

void LMBasicImageholderView::showDropZone(bool show)
{
    // The flag records what was asked of this holder; where the one shared badge really is, its
    // parent tells.
    if (show == m_showsDropZone)
        return;
    m_showsDropZone = show;
    update();
    LMDropView *badge = LMDropView::sharedDropView();
    if (!show) {
        // Another holder may have taken the badge in the meantime, and it must then stay there.
        // Without a parent the badge is hidden but not deleted, ready for the next holder.
        if (badge->parentWidget() == this)
            badge->setParent(nullptr);
        return;
    }
    // The badge still carries the settings of the holder that had it last, so target, action and
    // subtitle are all set anew.
    badge->setIsRemoteControlled(false);
    badge->setTarget(this);
    badge->setAction(QStringLiteral("dropSymbolWasClicked:"));
    const QStringList &categories = LMTemplateCategories::names();
    // Keeps a type from a description within the list: with five names, -1 becomes 0 and 9 becomes
    // 4. The list must hold at least one name, as clamp needs an upper bound not below the lower.
    const int type = std::clamp(m_model->imageType(), 0, int(categories.size()) - 1);
    // A free holder recommends no kind of photo; the category words are already the person's.
    badge->setSubTitle(type == 0 ? QVXExtension::localized(QStringLiteral("AnyPhotoFits"))
                                 : QVXExtension::localized(QStringLiteral("WeRecommend"))
                                       .replace(QStringLiteral("%@"), categories.value(type)));
    badge->setParent(this);
    placeDropBadge();
    // Qt lists children from the bottom of the stack upwards, so putting the badge under the first
    // other child places it below them all, and controls over the picture stay reachable. The
    // badge is itself a child by now and has to be passed over.
    const QList<QWidget *> views = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *view : views)
        if (view != badge) {
            badge->stackUnder(view);
            break;
        }
    // Changing the parent hides a widget, so the badge must be shown again even if it was visible
    // on its former holder.
    badge->show();
}

void LMBasicImageholderView::placeDropBadge()
{
    // A holder shown before its window was laid out has grown since it took the badge.
    LMDropView *badge = LMDropView::sharedDropView();
    // Before the first layout there is no image area, and the badge covers the whole bounds
    // instead. The parent check lets this be called at any time without moving a badge that
    // another holder shows.
    if (badge->parentWidget() == this)
        badge->setFrame(m_imageArea.isEmpty() ? QRectF(bounds()) : m_imageArea);
}

void LMBasicImageholderView::dropSymbolWasClicked()
{
    // The badge leaves first, so it does not cover the holder while the panel is up. The holder
    // becomes active even when protected; openPanelDidEnd() takes that back.
    showDropZone(false);
    setIsActive(true);
    showOpenDialog();
}

// Returns at once; the choice arrives later in openPanelDidEnd(). The panel deletes itself after
// closing, so a caller must not keep the returned pointer beyond that.
platform::appkit::OpenSavePanel *LMBasicImageholderView::showOpenDialog()
{
    auto *panel = new platform::appkit::OpenSavePanel(platform::appkit::OpenSavePanel::Kind::Open,
                                                      isInWindow() ? window() : nullptr);
    panel->setAllowedFileTypes(openableExtensions());
    panel->setAllowsMultipleSelection(false);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<LMBasicImageholderView> holder(this);
    // The connection ends with this view, and the guarded pointer is checked besides. Deletion on
    // close is deferred, so the panel can still be asked for its file here.
    connect(panel, &QDialog::finished, this, [holder, panel](int result) {
        if (holder)
            holder->openPanelDidEnd(result == QDialog::Accepted ? 1 : 0, panel->URL().toLocalFile());
    });
    // In a window the panel is modal to that window; a holder without one gets an independent
    // dialog.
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
        // Either step may come back with nothing, and then the picture, its name and the undo
        // history stay as they were. loadImage() is given the path as chosen, not the file found
        // for it.
        VXCachedImage::Pointer image = file ? VXCachedImage::cachedImageURL(*file, imageStrategy) : nullptr;
        if (image)
            loadImage(image, path);
    }
    // Opened on a protected holder, the panel leaves it as it found it: not selected.
    if (!isEditable())
        setIsActive(false);
}
