/*
 * Shows the background picture and the holders placed over it, seen through one vertical field of
 * view shared by two perspective layers and the environment's camera. The model holds the angle
 * and the ratio; setters change it, and the show methods pass the result on, also after a
 * description was read. Size comes from the superview: placeInSuperview fits the canvas into it,
 * and the resize that follows moves the layers, the controls and the holders. Hover, presses and
 * drops find their view through hitTestInCanvas. The scene view is a sibling beneath the canvas,
 * so the canvas must move, restack and delete it itself.
 */
#include "application/holders/LMCanvasView.h"

#include "application/holders/LMCanvasDrop.h"
#include "application/scene/LMDropView.h"
#include "application/scene/LMEnvironment.h"
#include "application/editing/LMHolderGeometry.h"
#include "application/editing/LMNudgeCommands.h"
#include "application/package/LMImageLocator.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/browsers/VXImageView.h"
#include "library/controls/VXRotationView.h"
#include "library/foundation/GestureUndoRegistration.h"
#include "library/resources/BundleImageLookup.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Context.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/ImageMetadata.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

using platform::animation::Layer;
using platform::animation::Transaction;
using platform::foundation::Timer;
using platform::imaging::Image;
namespace ImageProperty = platform::imaging::ImageProperty;

namespace {

// Also the name of the undo step, hence the word a person reads.
const QString keyDescriptionString = QStringLiteral("description");

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// A positive, finite number of image data; none otherwise.
std::optional<double> positive(const std::optional<QVariant> &value)
{
    if (!value)
        return std::nullopt;
    bool ok = false;
    const double number = value->toDouble(&ok);
    return ok && std::isfinite(number) && number > 0 ? std::optional(number) : std::nullopt;
}

// A scope in which layer changes take effect at once instead of being animated. It must be a named
// local: an unnamed temporary would commit at the end of its own statement, before the changes
// were made.
struct NoActions {
    NoActions()
    {
        Transaction::begin();
        Transaction::setDisableActions(true);
    }
    ~NoActions() { Transaction::commit(); }
};

}  // namespace

// A null model is replaced by a fresh one. The base gets no parent here; the parent is set at the
// very end, because the parent-change event runs this class's event(), which places the canvas and
// uses the layers built in this constructor.
LMCanvasView::LMCanvasView(QWidget *parent, std::shared_ptr<LMCanvasModel> model)
    : LMBasicImageholderView(nullptr, model ? std::move(model) : std::make_shared<LMCanvasModel>())
    , m_layer3D(std::make_shared<VX3DLayer>())
    , m_layer3DControls(std::make_shared<VX3DLayer>())
    , m_controlsLayer(std::make_shared<Layer>())
    , m_sceneLayer(std::make_shared<platform::scene::SceneLayer>())
{
    // Undo is off while the starting ratio of 4:3 is set, so that it leaves no step, and then goes
    // back to what it was.
    const bool undo = undoEnabled();
    setUndoEnabled(false);
    setAspectRatio(4.0 / 3.0);
    setUndoEnabled(undo);
    layer().addSublayer(m_layer3D);
    layer().addSublayer(m_layer3DControls);
    // Both layers get the same settings, or the controls would be projected differently from the
    // holders they belong to.
    for (const auto &perspective : {m_layer3D, m_layer3DControls}) {
        perspective->setMasksToBounds(true);
        perspective->setUseHeight(true);
        perspective->setFov(canvasState().fov());
    }
    m_layer3DControls->addSublayer(m_controlsLayer);
    m_drop = new LMCanvasDrop(this);
    setShowsFocusRing(true);
    installHolderChoosingKeys();
    updateKeyboardStop();
    setParent(parent);
}

// --- Controls ---

platform::appkit::View *LMCanvasView::editingContainer() const
{
    return m_containerView;
}

VXRotationView *LMCanvasView::imageRotationView() const
{
    return m_imageRing;
}

// Built once, at the first activation; until then the container and the ring are null, and the
// methods that use them test for that.
void LMCanvasView::loadControls()
{
    if (m_containerView)
        return;
    m_containerView = new platform::appkit::View(this);
    // Drawn only by their layers; presses reach the ring through the canvas's hit test.
    m_containerView->hide();
    m_containerView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageRing = new VXRotationView(m_containerView);
    m_imageRing->resize(80, 80);
    m_imageRing->setDelegate(this);
    // The container view is hidden, so the ring is seen only because its layer is hung into the
    // container's layer, and that one into the canvas's.
    m_containerView->layer().addSublayer(m_imageRing->layerPointer());
    NoActions noActions;
    layer().addSublayer(m_containerView->layerPointer());
    updateContainer();
}

// Views and layers get the same frames: the layers are what is drawn, the view frames are what hit
// testing uses. On a canvas of 800 by 600 the ring of 80 by 80 stands at (360, 260).
void LMCanvasView::updateContainer()
{
    if (!m_containerView)
        return;
    NoActions noActions;
    m_containerView->setFrame(bounds());
    m_containerView->layer().setFrame(bounds());
    QRectF ring(QPointF(), QSizeF(m_imageRing->size()));
    ring.moveCenter(bounds().center());
    m_imageRing->setFrame(ring);
    m_imageRing->layer().setFrame(ring);
}

// The controls are built before the base hears of the activation, so editingContainer and
// imageRotationView already have something to answer. The keyboard stop is worked out after it,
// because it reads the active state.
void LMCanvasView::setIsActive(bool active)
{
    if (active)
        loadControls();
    LMBasicImageholderView::setIsActive(active);
    updateKeyboardStop();
    updateContainer();
}

bool LMCanvasView::isDragging() const
{
    return m_drop->isDragging();
}

LMCanvasView::~LMCanvasView()
{
    // The timer's callback uses this object, so it is stopped before anything is taken down.
    if (m_layerOrderTimer)
        m_layerOrderTimer->invalidate();
    // The shared badge must not stay in a holder that goes with the canvas.
    updateHoverTarget(nullptr);
    // Deleted while the canvas is still whole. Left to the base destructor, which deletes the
    // children, it would go only after the members its callback and delegate calls use.
    delete m_cropFactorSheet.data();
    // A copy: letting a child go changes the list being walked.
    const QObjectList placed = children();
    // Holders marked with sharedOwnerProperty belong to someone else too. They are let go here,
    // since the base destructor deletes every child that still has this parent.
    for (QObject *child : placed)
        if (auto *holder = qobject_cast<QWidget *>(child); holder && holder->property(sharedOwnerProperty).toBool())
            holder->setParent(nullptr);
    NoActions noActions;
    m_layer3D->removeFromSuperlayer();
    m_layer3DControls->removeFromSuperlayer();
    // The scene view is a child of the superview, not of the canvas, so nothing else here deletes
    // it. The guarded pointer is null if the superview took it along first.
    delete m_sceneView.data();
}

void LMCanvasView::registerInterfaceClass()
{
    // Repeated calls register the class once, from whichever thread comes first.
    static std::once_flag once;
    std::call_once(once, [] { platform::appkit::InterfaceLoader::registerClass<LMCanvasView>(QStringLiteral("LMCanvasView")); });
}

void LMCanvasView::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    setNeedsDisplay();
}

void LMCanvasView::setMargin(QSizeF margin)
{
    m_margin = margin;
    placeInSuperview();
}

void LMCanvasView::setAspectRatio(double ratio)
{
    if (!std::isfinite(ratio))
        return;
    LMBasicImageholderView::setAspectRatio(ratio);
    showAspectRatio();
}

// Passes the model's ratio on without changing it. It stands apart from setAspectRatio because
// setupWithDictionary needs it after the model was read directly.
void LMCanvasView::showAspectRatio()
{
    if (environment())
        environment()->setRatio(aspectRatio());
    placeInSuperview();
}

void LMCanvasView::setEnvironment(LMEnvironment *environment)
{
    LMBasicImageholderView::setEnvironment(environment);
    if (!environment)
        return;
    NoActions noActions;
    // The environment takes over the canvas's ratio and angle, not the other way round, so one
    // that is exchanged shows the same view.
    environment->setRatio(aspectRatio());
    environment->setFieldOfView(canvasState().fov());
    m_sceneLayer->setScene(environment->scene());
    m_sceneLayer->setPointOfView(environment->cameraNode());
    environment->scene()->setBackgroundContents(texture());
}

// --- Perspective ---

void LMCanvasView::setFov(double degreesValue)
{
    // What is no finite number is dropped here, before the bounding, which would turn NaN into the
    // narrowest angle.
    if (!std::isfinite(degreesValue))
        return;
    // Compared after bounding: asking for 150 while the angle is already 120 changes nothing and
    // leaves no undo step.
    const double bounded = LMCanvasModel::boundedFov(degreesValue);
    if (!LMHolderGeometry::differs(canvasState().fov(), bounded))
        return;
    // The old angle is registered before the model changes. setValue sends the key "fov" back to
    // this method, so taking the step back updates the layers and the camera as well.
    registerUndo(QStringLiteral("fov"), canvasState().fov());
    canvasState().setFov(bounded);
    showFieldOfView();
}

// The two layers and the camera must hold the same angle, or the holders, their controls and the
// scene drift apart. Code that writes the model's angle directly has to call this afterwards.
void LMCanvasView::showFieldOfView()
{
    NoActions noActions;
    m_layer3DControls->setFov(canvasState().fov());
    m_layer3D->setFov(canvasState().fov());
    if (environment())
        environment()->setFieldOfView(canvasState().fov());
}

double LMCanvasView::depthFactor() const
{
    return canvasState().depthFactor();
}

double LMCanvasView::focalLength() const
{
    // Half the diagonal over the tangent of half the angle: at 90 degrees the tangent is 1 and the
    // result is half of fullFrameDiagonal; narrower angles give longer lengths.
    return VX3DLayer::fullFrameDiagonal / (2 * std::tan(qDegreesToRadians(canvasState().fov() / 2)));
}

void LMCanvasView::setFocalLength(double millimetres)
{
    if (!std::isfinite(millimetres) || millimetres <= 0)
        return;
    // The inverse of focalLength: half of fullFrameDiagonal gives 2 * atan(1), or 90 degrees.
    // setFov bounds the angle, so an extreme length reads back as the nearest one the bounds
    // allow.
    setFov(degrees(2 * std::atan(VX3DLayer::fullFrameDiagonal / (2 * millimetres))));
}

// --- Description ---

void LMCanvasView::setupWithDictionary(const QVariantMap &description)
{
    // The model reads the canvas's proportion and field of view with the rest.
    LMBasicImageholderView::setupWithDictionary(description);
    // Both show methods are needed because the read wrote the model without passing through
    // setAspectRatio or setFov, and so without telling the layers, the environment or the
    // geometry.
    showAspectRatio();
    showFieldOfView();
    if (parentWidget())
        updateCrop(CropUpdate::now);
}

// Serves typing in the field, undo and other callers alike; an equal text returns at once and
// registers nothing.
void LMCanvasView::setDescriptionString(const QString &text)
{
    if (text == descriptionString())
        return;
    // Typing is one step until the field lets the focus go.
    if (platform::foundation::UndoManager *manager = undoManager())
        QVXExtension::registerMouseAwareUndoWithTarget(*manager, this, descriptionString(), keyDescriptionString, true);
    // The model changes before the field does. Setting the field fires textChanged, which calls
    // this method again; it then finds the text equal and stops, where the other order would
    // register a second change.
    canvasState().setDescriptionText(text);
    if (m_descriptionView && m_descriptionView->string() != text)
        m_descriptionView->setString(text);
}

void LMCanvasView::setDescriptionView(platform::controls::TextView *view)
{
    // The former field is cut off fully, both its signal and its event filter, or typing in it
    // would go on changing this canvas.
    if (m_descriptionView) {
        m_descriptionView->disconnect(this);
        m_descriptionView->removeEventFilter(this);
    }
    m_descriptionView = view;
    if (!view)
        return;
    // A field that showed another theme must not carry its text into this one.
    if (view->string() != descriptionString())
        view->setString(descriptionString());
    // The filter lets eventFilter see the focus leave, which ends the typing step. The signal is
    // connected only now that the text is in place, so filling the field does not count as an
    // edit.
    view->installEventFilter(this);
    connect(view, &QTextEdit::textChanged, this, [this] {
        if (m_descriptionView)
            setDescriptionString(m_descriptionView->string());
    });
}

QString LMCanvasView::settingsTitle() const
{
    return backgroundTitle();
}

QString LMCanvasView::backgroundTitle()
{
    return QCoreApplication::translate("Localizable", "Background");
}

QString LMCanvasView::settingsSubtitle() const
{
    return QCoreApplication::translate("Localizable", "Canvas Settings");
}

QImage LMCanvasView::settingsIcon() const
{
    return QVXExtension::applicationImageNamed(QStringLiteral("UnitBgImage"));
}

// --- Picture ---

namespace {

// The photo as the backdrop needs it: a JPEG read at the smallest reduced scale that covers the
// backdrop, not whole; the whole picture when it cannot be read reduced.
Image backdropSource(VXCachedImage &image)
{
    const QSizeF size = image.pixelSize();
    const double longer = std::max(size.width(), size.height());
    if (longer > LMCanvasView::backdropSide) {
        const double scale = LMCanvasView::backdropSide / longer;
        // The shorter side shrinks by the same factor, and both are rounded up so that the reduced
        // picture never falls short of the backdrop. With a longer side of four times backdropSide
        // the scale is 0.25.
        const QSize drawn(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
        if (const Image reduced = image.reducedCIImage(drawn); !reduced.isNull())
            return reduced;
    }
    return image.ciImage();
}

}  // namespace

void LMCanvasView::setImage(VXCachedImage::Pointer image)
{
    LMBasicImageholderView::setImage(image);
    showBackdropOf(image);
}

void LMCanvasView::showBackdropOf(const VXCachedImage::Pointer &image)
{
    // The backdrop is kept even when no view shows it, since setBackgroundView hands it to a view
    // that comes later. Without a picture it becomes a null image, which empties the view.
    m_backdrop = image ? backdropForImage(backdropSource(*image)) : QImage();
    if (m_backgroundView)
        m_backgroundView->setImage(m_backdrop);
    if (image && environment())
        environment()->scene()->setBackgroundContents(image->nsImage());
}

VXImageView *LMCanvasView::backgroundView() const
{
    return m_backgroundView;
}

void LMCanvasView::setBackgroundView(VXImageView *view)
{
    m_backgroundView = view;
    if (view)
        view->setImage(m_backdrop);
}

// Makes a darkened, blurred and reduced copy of the picture. A null picture, an extent that is
// empty or infinite, a filter that cannot be made, or a picture too small to survive the trimming
// gives a null image.
QImage LMCanvasView::backdropForImage(const Image &image)
{
    if (image.isNull())
        return {};
    const QRectF extent = image.extent();
    const double longer = std::max(extent.width(), extent.height());
    if (!std::isfinite(longer) || longer <= 0)
        return {};
    // Capped at 1, so a small picture is never enlarged.
    const double scale = std::min(1.0, backdropSide / longer);
    const Image scaled = image.transformed(QTransform::fromScale(scale, scale));
    const QRectF scaledExtent = scaled.extent();
    const auto exposure = platform::imaging::Filter::make(QStringLiteral("CIExposureAdjust"));
    const auto blur = platform::imaging::Filter::make(QStringLiteral("CIGaussianBlur"));
    if (!exposure || !blur)
        return {};
    exposure->setValue(QStringLiteral("inputImage"), QVariant::fromValue(scaled));
    // One stop down halves the light.
    exposure->setValue(QStringLiteral("inputEV"), -1.0);
    blur->setValue(QStringLiteral("inputImage"), exposure->value(QStringLiteral("outputImage")));
    blur->setValue(QStringLiteral("inputRadius"), 22.0);
    // The blur draws in the emptiness beyond the edges, so a border as wide as the radius is cut
    // away: 1000 by 600 leaves 956 by 556. A side of 44 or less leaves nothing, and the result is
    // null.
    const QRectF kept = scaledExtent.adjusted(22, 22, -22, -22);
    if (kept.isEmpty())
        return {};
    const Image blurred = blur->value(QStringLiteral("outputImage")).value<Image>().cropped(kept);
    return platform::imaging::Context().render(blurred, kept.toAlignedRect());
}

void LMCanvasView::setTexture(const QImage &texture)
{
    LMBasicImageholderView::setTexture(texture);
    if (environment())
        environment()->scene()->setBackgroundContents(texture);
    setNeedsDisplay();
}

void LMCanvasView::drawRect(QPainter &painter, const QRectF &)
{
    if (!texture().isNull())
        painter.drawImage(bounds(), texture());
}

// A newly brought photo changes more than the picture: its image data may also set the canvas's
// field of view, at once or after the crop factor was asked for.
void LMCanvasView::followPhoto(const LMImageholderModel::Replaced &replaced)
{
    LMBasicImageholderView::followPhoto(replaced);
    showBackdropOf(model()->image());
    if (const VXCachedImage::Pointer loaded = this->image())
        applyFocalLengthOf(*loaded);
}

// Tries the sources in order of certainty: the 35 mm equivalent written in the photo, then the
// real focal length times the factor stored for this camera, and last a question to the person.
// The field of view stays as it is when the photo names no camera or no focal length.
void LMCanvasView::applyFocalLengthOf(VXCachedImage &image)
{
    if (const std::optional<double> equivalent = positive(image.exifdataForKey(ImageProperty::focalLengthIn35mmFilm))) {
        setFocalLength(*equivalent);
        return;
    }
    const std::optional<QVariant> model = image.tiffdataForKey(ImageProperty::model);
    const std::optional<double> focal = positive(image.exifdataForKey(ImageProperty::focalLength));
    if (!model || model->toString().isEmpty() || !focal)
        return;
    const QString camera = model->toString();
    // A stored factor that is not a positive number would give a degenerate field of view: the
    // question is asked again instead.
    const QVariantMap factors = platform::foundation::UserDefaults::standard().dictionaryForKey(cropFactorsDefaultsKey);
    if (const std::optional<double> factor = positive(factors.contains(camera) ? std::optional(factors.value(camera)) : std::nullopt)) {
        // A 50 mm lens on a camera stored with a factor of 1.5 is shown as 75 mm.
        setFocalLength(*focal * *factor);
        return;
    }
    // The second number of the lens range is its longest focal length. Zero stands for not known,
    // and askForCropFactor then leaves the sheet's own limit alone.
    double longest = 0;
    if (const std::optional<QVariant> lens = image.exifdataForKey(ImageProperty::lensRange)) {
        const QVariantList values = lens->toList();
        if (values.size() >= 2)
            longest = values.at(1).toDouble();
    }
    // Kept in members because the answer comes later, through didEndCropFactorSheet. They are set
    // before the sheet is asked for, so ending an older question must not touch them.
    m_pendingModel = camera;
    m_pendingFocalLength = *focal;
    askForCropFactor(camera, longest);
}

// The sheet stands on the canvas's window; the field of view changes only when it ends.
void LMCanvasView::askForCropFactor(const QString &model, double longestFocalLength)
{
    // A question still open belongs to the photo before: it ends unanswered.
    if (m_cropFactorSheet) {
        VXCropFactorController *previous = m_cropFactorSheet;
        // Cleared before the old sheet is ended: its completion then sees that it is no longer the
        // current one and returns, instead of using up the values already pending for the new
        // photo.
        m_cropFactorSheet = nullptr;
        previous->setDelegate(nullptr);
        previous->endSheet(0);
        previous->deleteLater();
    }
    auto *sheet = new VXCropFactorController(this);
    sheet->setCameraName(model);
    sheet->setFixedNames({{QStringLiteral("camera"), true}});
    if (std::isfinite(longestFocalLength) && longestFocalLength > 0)
        sheet->setMaxFocal(longestFocalLength);
    sheet->setCropFactor(1.0);
    sheet->setDelegate(this);
    m_cropFactorSheet = sheet;
    // A guarded copy lets the completion tell whether its own sheet still exists and is still the
    // one being asked.
    const QPointer<VXCropFactorController> asked(sheet);
    const bool shown = sheet->beginSheet(this, [this, asked](int returnCode) {
        if (!asked || asked != m_cropFactorSheet)
            return;
        m_cropFactorSheet = nullptr;
        didEndCropFactorSheet(returnCode, asked->cropFactor());
        // The sheet's own button press is still being handled.
        asked->deleteLater();
    });
    // A sheet that could not open gives no answer, so the pending camera is forgotten and the
    // field of view stays.
    if (!shown) {
        m_cropFactorSheet = nullptr;
        m_pendingModel.reset();
        sheet->deleteLater();
    }
}

// Only ends the sheet, with 1 for accepted; the completion given to beginSheet does the rest.
void LMCanvasView::cropFactorControllerDidFinish(VXCropFactorController *controller, bool accepted)
{
    controller->endSheet(accepted ? 1 : 0);
}

void LMCanvasView::didEndCropFactorSheet(int returnCode, double cropFactor)
{
    // Taking the camera out of the member makes an answer count once, and a cancelled question
    // leaves nothing behind.
    const std::optional<QString> model = std::exchange(m_pendingModel, std::nullopt);
    if (!model || returnCode != 1 || !std::isfinite(cropFactor) || cropFactor <= 0)
        return;
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    // The factors of all cameras are one stored value, so the whole map is read, extended and
    // written back; writing only the new entry would lose the others.
    QVariantMap factors = defaults.dictionaryForKey(cropFactorsDefaultsKey);
    factors.insert(*model, cropFactor);
    defaults.setObject(factors, cropFactorsDefaultsKey);
    setFocalLength(m_pendingFocalLength * cropFactor);
}

// --- Holders ---

void LMCanvasView::reorderPlaceholder()
{
    // Collected first, because raise() reorders the child list that would otherwise be walked at
    // the same time.
    std::vector<QWidget *> views;
    for (QObject *child : children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            views.push_back(widget);
    // Views that are no holders go to the back and keep their order, holders follow by rising
    // index: a holder of index 2, a plain view and a holder of index 0 become plain view, 0, 2.
    // Holders with equal indexes also keep their order.
    std::stable_sort(views.begin(), views.end(), [](QWidget *a, QWidget *b) {
        auto *holderA = qobject_cast<LMPlaceholderView *>(a);
        auto *holderB = qobject_cast<LMPlaceholderView *>(b);
        if (!holderA || !holderB)
            return !holderA && holderB;
        return holderA->index() < holderB->index();
    });
    NoActions noActions;
    // Raising each in turn leaves the last on top and puts the child list into the same order,
    // which hit testing, arrow keys and indexAmongPlaceholders then go by. The image layers are
    // added again in step with it.
    for (QWidget *view : views) {
        view->raise();
        if (auto *holder = qobject_cast<LMPlaceholderView *>(view))
            m_layer3D->addSublayer(holder->imageLayer());
    }
    // The controls' layer is added after the holders' layer, so that it lies above it.
    layer().addSublayer(m_layer3D);
    layer().addSublayer(m_layer3DControls);
}

// --- Keyboard ---

void LMCanvasView::setSelectedPlaceholder(LMPlaceholderView *holder)
{
    // Deselecting clears the selection but not the last chosen holder, so the arrow keys go on
    // from where the person was.
    m_selectedPlaceholder = holder;
    if (holder)
        m_lastChosenPlaceholder = holder;
    updateKeyboardStop();
}

// Reads the selection, the active state and whether the canvas is editable, so it has to run again
// after the first two change. While a holder is selected the canvas takes no focus at all.
void LMCanvasView::updateKeyboardStop()
{
    // A click on the bare canvas leaves the keyboard where it was, as before; Tab comes to it.
    if (m_selectedPlaceholder)
        setFocusPolicy(Qt::NoFocus);
    else
        setFocusPolicy(isActive() && isEditable() ? Qt::StrongFocus : Qt::TabFocus);
}

void LMCanvasView::installHolderChoosingKeys()
{
    // The selected canvas keeps the arrows for its picture.
    for (const LMNudgeCommands::Nudge &nudge : LMNudgeCommands::table) {
        const QString command = QString::fromLatin1(nudge.command);
        // Right and down go forward, left and up go back. Other commands of the table give 0 and
        // get no handler here.
        const int step = command == QLatin1String("moveRight:") || command == QLatin1String("moveDown:")  ? 1
                         : command == QLatin1String("moveLeft:") || command == QLatin1String("moveUp:") ? -1
                                                                                                        : 0;
        if (step == 0)
            continue;
        const QPointF points = nudge.points;
        setCommandHandler(command, [this, points, step](QObject *) {
            if (isActive())
                nudgeImage(points);
            else
                chooseHolder(step);
        });
    }
}

// Steps through the holders that are not hidden, in child order from back to front, and goes round
// at both ends.
void LMCanvasView::chooseHolder(int step)
{
    std::vector<LMPlaceholderView *> holders;
    for (QObject *child : children())
        if (auto *holder = qobject_cast<LMPlaceholderView *>(child); holder && !holder->isHidden())
            holders.push_back(holder);
    if (holders.empty() || step == 0)
        return;
    const auto count = static_cast<std::ptrdiff_t>(holders.size());
    const auto last = std::find(holders.begin(), holders.end(), m_lastChosenPlaceholder.data());
    // With no usable last choice the start lies just outside the list: -1 going forward, so the
    // first holder is chosen, and the count going back, so the last one is.
    const std::ptrdiff_t from = last != holders.end() ? last - holders.begin() : step > 0 ? -1 : count;
    // The remainder of a negative number is negative in C++, hence the second round: with three
    // holders, one step back from 0 gives (-1 + 3) % 3 = 2, and one step forward from 2 gives 0.
    const std::ptrdiff_t chosen = ((from + step) % count + count) % count;
    holders[static_cast<std::size_t>(chosen)]->setIsActive(true);
}

// Counts the placeholders that stand behind this one. A holder that is not on the canvas gets the
// number of all placeholders, one past the last index.
int LMCanvasView::indexAmongPlaceholders(const LMPlaceholderView *holder) const
{
    int index = 0;
    for (QObject *child : children()) {
        if (child == holder)
            return index;
        if (qobject_cast<LMPlaceholderView *>(child))
            ++index;
    }
    return index;
}

// Answers null outside the canvas, otherwise a control, a holder or the canvas itself. The ring is
// asked with isVisibleTo because its container is hidden on purpose, so isVisible would always be
// false.
QWidget *LMCanvasView::hitTestInCanvas(const QPointF &point)
{
    if (!bounds().contains(point))
        return nullptr;
    // The active canvas's own controls come first.
    if (isActive() && m_imageRing && m_imageRing->isVisibleTo(m_containerView))
        if (QWidget *control = m_imageRing->hitTest(point - m_imageRing->frame().topLeft()))
            return control;
    // The selected holder wins even where another lies nearer to the eye, so it can still be
    // grasped when covered. The parent test leaves out one that was moved off this canvas.
    if (m_selectedPlaceholder && m_selectedPlaceholder->parentWidget() == this)
        if (LMPlaceholderView *hit = m_selectedPlaceholder->holderHitTest(point))
            return hit;
    if (LMPlaceholderView *nearest =
            nearestToTheEyeAt(point, [&point](LMPlaceholderView &holder) { return holder.holderHitTest(point) != nullptr; }))
        return nearest;
    // Bare ground belongs to the canvas, which makes it a possible target for a drop or the hover.
    return this;
}

LMPlaceholderView *LMCanvasView::textMeantAt(const QPointF &point, const QWidget *taker)
{
    if (!bounds().contains(point))
        return nullptr;
    // A text holder counts with its whole box, other holders only where their own hit test agrees.
    // The nearest of both kinds is sought, so a picture in front of a text hides it.
    LMPlaceholderView *nearest = nearestToTheEyeAt(point, [&point](LMPlaceholderView &holder) {
        return holder.isTextHolder() ? holder.boxContains(point) : holder.holderHitTest(point) != nullptr;
    });
    // The view that took the click is left out, as is a nearest holder that holds no text.
    return nearest && nearest != taker && nearest->isTextHolder() ? nearest : nullptr;
}

LMPlaceholderView *LMCanvasView::nearestToTheEyeAt(const QPointF &point,
                                                   const std::function<bool(LMPlaceholderView &)> &hits) const
{
    LMPlaceholderView *best = nullptr;
    int bestRank = 0;
    const QObjectList &views = children();
    // Walked from front to back, and only a strictly greater rank replaces the best, so among
    // equal depths the holder stacked in front wins.
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto *holder = qobject_cast<LMPlaceholderView *>(*it);
        if (!holder || !holder->isVisible() || !hits(*holder))
            continue;
        const double depth = holder->zForPos(point) * 100;
        // Depth is compared in whole hundredths: 0.014 and 0.019 both rank 1, while 0.021 ranks 2.
        // The clamp keeps the value within what an int can hold, and a depth that is not finite
        // ranks 0.
        const int rank = std::isfinite(depth) ? int(std::clamp(std::trunc(depth), -1e9, 1e9)) : 0;
        if (!best || rank > bestRank) {
            best = holder;
            bestRank = rank;
        }
    }
    return best;
}

QWidget *LMCanvasView::hitTest(const QPointF &point)
{
    return hitTestInCanvas(point);
}

// Called once a second by the timer. Siblings are listed back to front, so a higher position means
// that the scene view has come to lie over the canvas and must go beneath it again.
void LMCanvasView::checkOrder()
{
    QWidget *superview = parentWidget();
    if (!m_sceneView || !superview)
        return;
    const QObjectList &views = superview->children();
    if (views.indexOf(m_sceneView.data()) > views.indexOf(this))
        m_sceneView->stackUnder(this);
}

// --- Hover ---

void LMCanvasView::updateHoverTarget(LMBasicImageholderView *holder)
{
    // The badge appears on hover only for a holder that is not active and whose picture comes from
    // the resources; for others the hover target is null.
    LMBasicImageholderView *candidate =
        holder && !holder->isActive() && holder->imageLocation() == LMImageLocator::resource ? holder : nullptr;
    // The former holder lets go of the badge before the next one takes it, because all holders
    // share a single badge.
    if (candidate != m_hoverTarget && m_hoverTarget)
        m_hoverTarget->showDropZone(false);
    m_hoverTarget = candidate;
    // Shown again after a drop over it took the badge away.
    if (candidate)
        candidate->showDropZone(true);
}

// While the canvas shows the badge, the badge lets mouse events through to what lies beneath. The
// setting is undone only once the badge has no parent, so a holder that has taken it over in the
// meantime is not disturbed.
void LMCanvasView::showDropZone(bool show)
{
    LMBasicImageholderView::showDropZone(show);
    LMDropView *badge = LMDropView::sharedDropView();
    if (show)
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    else if (!badge->parentWidget())
        badge->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void LMCanvasView::hoverAt(const QPointF &point)
{
    // A ring control is no holder and casts to null, so moving onto it takes the badge away, just
    // as leaving the canvas does.
    updateHoverTarget(qobject_cast<LMBasicImageholderView *>(hitTestInCanvas(point)));
}

void LMCanvasView::mouseMoved(const platform::appkit::Event &event)
{
    LMBasicImageholderView::mouseMoved(event);
    hoverAt(event.locationInView);
}

void LMCanvasView::mouseEntered(const platform::appkit::Event &event)
{
    LMBasicImageholderView::mouseEntered(event);
    hoverAt(event.locationInView);
}

void LMCanvasView::mouseExited(const platform::appkit::Event &event)
{
    LMBasicImageholderView::mouseExited(event);
    updateHoverTarget(nullptr);
}

LMBasicImageholderView *LMCanvasView::textMeantByDoubleClick(const platform::appkit::Event &event)
{
    return textMeantAt(event.locationInView, this);
}

// The names "fov" and the description key are the ones setFov and setDescriptionString register
// for undo; they must stay the same in both places. Other keys go to the base.
void LMCanvasView::setValue(const QString &key, const QVariant &value)
{
    if (key == QStringLiteral("fov"))
        setFov(value.toDouble());
    else if (key == QStringLiteral("focalLength"))
        setFocalLength(value.toDouble());
    else if (key == keyDescriptionString)
        setDescriptionString(value.toString());
    else
        LMBasicImageholderView::setValue(key, value);
}

// --- Geometry ---

// The canvas keeps its aspect ratio inside its superview, the margin kept free around it.
void LMCanvasView::placeInSuperview()
{
    QWidget *superview = parentWidget();
    if (!superview)
        return;
    const QRectF area = QRectF(superview->rect()).adjusted(m_margin.width(), m_margin.height(), -m_margin.width(),
                                                           -m_margin.height());
    // Margins that use up the whole superview leave the canvas where it was, rather than giving it
    // an empty or negative size.
    if (area.width() <= 0 || area.height() <= 0 || aspectRatio() <= 0)
        return;
    // Fitted to the width first, then to the height if that is too tall: in an area of 800 by 400
    // a ratio of 4:3 would need a height of 600, so the canvas becomes about 533 by 400, centred.
    QSizeF size(area.width(), area.width() / aspectRatio());
    if (size.height() > area.height())
        size = QSizeF(area.height() * aspectRatio(), area.height());
    setFrame(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size));
    // The scene covers the whole superview, margins included, not just the canvas.
    if (m_sceneView)
        m_sceneView->setGeometry(superview->rect());
}

void LMCanvasView::setup3D()
{
    NoActions noActions;
    // Puts the layers back if they were taken out of the tree, the controls again above the
    // holders.
    if (!m_layer3D->superlayer()) {
        layer().addSublayer(m_layer3D);
        layer().addSublayer(m_layer3DControls);
    }
    for (const auto &perspective : {m_layer3D, m_layer3DControls})
        perspective->setFrame(bounds());
    if (m_sceneView && m_sceneView->parentWidget()) {
        m_sceneView->setGeometry(m_sceneView->parentWidget()->rect());
        m_sceneLayer->setFrame(QRectF(m_sceneView->rect()));
    }
}

void LMCanvasView::resizeEvent(QResizeEvent *event)
{
    // Read before anything changes, because the holders need the former size to work out their new
    // places.
    const QSizeF old = canvasSize();
    LMBasicImageholderView::resizeEvent(event);
    // Stored before the holders are told, so that they find the new size on the canvas and get the
    // old one as the argument.
    setCanvasSize(bounds().size());
    setup3D();
    updateContainer();
    for (QObject *child : children())
        if (auto *holder = qobject_cast<LMPlaceholderView *>(child))
            holder->canvasDidResize(old);
}

bool LMCanvasView::event(QEvent *event)
{
    // The old superview is known only before the change; afterwards parentWidget() already gives
    // the new one and the filter would stay behind.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    // The pointer over a placed holder or the drop badge moves over those views, not the
    // canvas: the canvas hears those moves too, for the hover.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())) {
            if (event->type() == QEvent::ChildAdded)
                child->installEventFilter(this);
            else
                child->removeEventFilter(this);
        }
    }
    const bool handled = LMBasicImageholderView::event(event);
    if (event->type() == QEvent::ParentChange) {
        QWidget *superview = parentWidget();
        if (superview) {
            superview->installEventFilter(this);
            // Made at the first superview and then carried along from one to the next, always as a
            // sibling beneath the canvas.
            if (!m_sceneView) {
                m_sceneView = new platform::appkit::View(superview);
                m_sceneView->layer().addSublayer(m_sceneLayer);
                m_sceneView->setAttribute(Qt::WA_TransparentForMouseEvents);
            } else {
                m_sceneView->setParent(superview);
            }
            m_sceneView->stackUnder(this);
            // Needed after a move as well, since Qt hides a widget whose parent is changed.
            m_sceneView->show();
            placeInSuperview();
            setup3D();
            if (!m_layerOrderTimer)
                m_layerOrderTimer = Timer::schedule(1.0, true, [this](Timer &) { checkOrder(); }, this);
        } else {
            // Taken out of the old superview, which would otherwise delete it along with its other
            // children. It waits without a parent for the next superview, or for the destructor.
            if (m_sceneView)
                m_sceneView->setParent(nullptr);
            if (m_layerOrderTimer)
                m_layerOrderTimer->invalidate();
            // Emptied so that the next superview gets a new timer, as an invalidated one is not
            // started again.
            m_layerOrderTimer.reset();
        }
    }
    return handled;
}

bool LMCanvasView::eventFilter(QObject *watched, QEvent *event)
{
    // Only moves with no button held count as hover; during a press the pointer belongs to the
    // view that took it. The position is turned into canvas coordinates, which hoverAt expects.
    if (event->type() == QEvent::MouseMove && watched != this && watched->parent() == this) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton)
            hoverAt(static_cast<QWidget *>(watched)->mapToParent(move->position()));
    }
    // The kind first: a view being destroyed still sends events, and comparing it with a guarded
    // pointer would take what is left of it for a whole view.
    if (event->type() == QEvent::FocusOut && watched == m_descriptionView)
        QVXExtension::gestureEndedFor(this);
    // setup3D is called here too because the canvas may keep its size: if it is fitted to the
    // height and only the width grows, no resize event comes, yet the scene's layer must follow
    // the superview.
    if (event->type() == QEvent::Resize && watched == parentWidget()) {
        placeInSuperview();
        setup3D();
    }
    return LMBasicImageholderView::eventFilter(watched, event);
}
