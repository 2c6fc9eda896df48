/*
 * Shows a placed holder on the canvas and lets a person move, turn, resize and hit it. The
 * placement lives in the model; the setters here compare, register the old value for undo, store
 * the new one, ask for a layout and tell bound fields. The picture is not painted by the widget
 * but hangs as a layer in the canvas's 3D layer, and updateLayout derives that layer, the handles
 * and the widget's frame from the model and the effect extent. Nothing is laid out before
 * enterCanvas has set the canvas. Switching undo off also makes setSize and setAspectRatio take
 * values as read, without deriving one from another.
 */
#include "application/holders/LMPlaceholderView.h"

#include "application/holders/LMHolderRenderer.h"

#include "application/holders/LMCanvasView.h"
#include "application/package/LMDescriptionValues.h"
#include "application/editing/LMHolderGeometry.h"
#include "application/scene/LMLayerHelperView.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlacementSettings.h"
#include "application/holders/LMProtectionStripes.h"
#include "application/scene/LMUniqueId.h"

#include "library/compositing/ProjectionFunctions.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "library/views/VX3DLayer.h"
#include "library/foundation/VXAlert.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UndoManager.h"
#include "platform/controls/Button.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/ViewController.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/InterfaceLoader.h"

#include "Tessarine/views/VXForwardLayer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTabBar>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::animation::Layer;
using platform::animation::Transaction;
using platform::animation::Transform3D;
using platform::foundation::Timer;
using Tessarine::VXForwardLayer;

namespace {

// Undoing and redoing give back every value by a step of its own: nothing follows from another.
bool replaying(const platform::foundation::UndoManager *manager)
{
    return manager && (manager->isUndoing() || manager->isRedoing());
}

// Indexed by axis, x first. The same strings name the undo steps, the change signals and the keys
// setValue takes, so they have to stay alike in all three.
const QString rotationKeys[3] = {QStringLiteral("rotationX"), QStringLiteral("rotationY"), QStringLiteral("rotationZ")};

// Layers count y down the screen, the placement counts it up: the same turn seen mirrored.
Transform3D mirroredVertically(const Transform3D &transform)
{
    // Flipping before and after reverses turns about x and z and leaves those about y alone: 30
    // degrees about z in the model become -30 in the layer.
    const Transform3D mirror = Transform3D::scale(1, -1, 1);
    return mirror.concatenated(transform).concatenated(mirror);
}

// Gives one layer the geometry of another so that the handles lie exactly over the picture.
// Contents, opacity and the place in the layer tree stay the target's own.
void copyPlacement(const Layer &from, Layer &to)
{
    to.setBounds(from.bounds());
    to.setPosition(from.position());
    to.setZPosition(from.zPosition());
    to.setTransform(from.transform());
    to.setAnchorPoint(from.anchorPoint());
    to.setAnchorPointZ(from.anchorPointZ());
}

// The setters pass this to updateLayoutInstantly: during a drag the holder follows each move at
// once, otherwise several changes share one layout.
bool mousePressed()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

}  // namespace

// A null model is replaced by a fresh one, so placement() always has something to work on. The
// size is set to half the canvas each way, directly in the state and without an undo step.
LMPlaceholderView::LMPlaceholderView(LMHolderOwner *theme, std::shared_ptr<LMPlaceholderModel> model)
    : LMBasicImageholderView(theme, model ? std::move(model) : std::make_shared<LMPlaceholderModel>()), m_idName(LMUniqueId::nextIdName()), m_imageLayer(std::make_shared<Layer>())
{
    setHolderSize({0.5, 0.5});
    m_imageLayer->setName(m_idName);
    // The handles must turn and tilt with the image: sublayers given to the view's own layer go
    // on to the image layer, or to the controls layer while the holder is the selected one.
    auto forward = std::make_shared<VXForwardLayer>(layer());
    forward->setForwardLayer(m_imageLayer);
    setRootLayer(forward);
    setAttribute(Qt::WA_NoSystemBackground);
    // The first ratio is no change a person made, so it is set with undo off. The former setting
    // is put back rather than simply switched on, in case it was off already.
    const bool undo = undoEnabled();
    setUndoEnabled(false);
    setAspectRatio(1.0);
    setUndoEnabled(undo);
    setMouseTracking(true);
    installHolderKeyCommands();
}

LMPlaceholderView::~LMPlaceholderView()
{
    m_keyboardWatcher.reset();
    // The shared guides must not go down with the container.
    doneSnapping();
    if (m_copyLayer)
        m_copyLayer->removeFromSuperlayer();
    if (m_updateLayoutTimer)
        m_updateLayoutTimer->invalidate();
    // The image layer hangs in the canvas's 3D layer and not below this widget, so destroying the
    // widget would not take the picture off the canvas by itself.
    m_imageLayer->removeFromSuperlayer();
}

void LMPlaceholderView::registerWithFactory()
{
    LMPlaceholderFactory::setImageHolderMaker(
        [](LMHolderOwner *theme, const std::shared_ptr<LMHolderState> &model) {
            // The cast gives null for a model that is no placeholder model, and the constructor
            // then makes its own.
            return std::make_shared<LMPlaceholderView>(theme, std::dynamic_pointer_cast<LMPlaceholderModel>(model));
        });
}

LMCanvasView *LMPlaceholderView::canvas() const
{
    return m_canvas;
}

// --- Placement ---

void LMPlaceholderView::setPosition(QPointF asked)
{
    // Bounded before the comparison, so that dragging on past the limit changes nothing: once x is
    // at 3, asking for 5 gives 3 again and leaves no undo step.
    const QPointF position = LMPlaceholderModel::boundedPosition(asked);
    if (!LMHolderGeometry::differs(placement().position().x(), position.x()) && !LMHolderGeometry::differs(placement().position().y(), position.y()))
        return;
    registerUndo(QStringLiteral("position"), placement().position());
    placement().setPosition(position);
    updateLayoutInstantly(mousePressed());
    emit valueChanged(QStringLiteral("positionX"));
    emit valueChanged(QStringLiteral("positionY"));
}

void LMPlaceholderView::setPositionZ(double z)
{
    if (!LMHolderGeometry::differs(placement().positionZ(), z))
        return;
    registerUndo(QStringLiteral("positionZ"), placement().positionZ());
    placement().setPositionZ(z);
    updateLayoutInstantly(mousePressed());
    emit valueChanged(QStringLiteral("positionZ"));
}

// The axis is 0, 1 or 2 and is not checked, though it indexes both the angles and their keys. The
// old angle is registered before the new one overwrites it.
void LMPlaceholderView::setRotation(int axis, double degrees)
{
    if (!LMHolderGeometry::differs(placement().rotation()[axis], degrees))
        return;
    registerUndo(rotationKeys[axis], placement().rotation()[axis]);
    placement().rotation()[axis] = LMHolderGeometry::normalisedRotation(degrees);
    updateLayoutInstantly(mousePressed());
    emit valueChanged(rotationKeys[axis]);
}

// Works in two ways. With undo on it is a person's change: sides are held between 0.02 and 4, and
// a proportional holder on a canvas gets its height from its width. With undo off it is a value
// being read or recomputed: both sides are taken as given, only held between 0 and 4.
void LMPlaceholderView::setSize(QSizeF size)
{
    const QSizeF old = holderSize();
    if (!LMHolderGeometry::differs(old.width(), size.width()) && !LMHolderGeometry::differs(old.height(), size.height()))
        return;
    registerUndo(QStringLiteral("size"), old);
    if (undoEnabled()) {
        setHolderSize(LMPlaceholderModel::boundedSize(size));
        // The width was stored just before, and the new height is worked out from it. While
        // undoing or redoing, the recorded size already holds both sides, and deriving the height
        // again could give something other than what was recorded.
        if (placement().proportional() && m_canvas && !replaying(undoManager()))
            setHolderSize(sizeForGlobalSize(canvasSize()));
    } else {
        // Read as it stands, but no larger than a holder may grow: a damaged or edited
        // description must not ask for a picture beyond memory.
        setHolderSize(LMPlaceholderModel::boundedSize(size, 0));
    }
    // Bound fields show the corrected value once the change that asked for another has passed.
    const QSizeF stored = holderSize();
    for (const auto &[asked, kept, key] : {std::tuple{size.width(), stored.width(), QStringLiteral("sizeWidth")},
                                           std::tuple{size.height(), stored.height(), QStringLiteral("sizeHeight")}}) {
        // Compared exactly, since a field has to be corrected however small the difference. Asking
        // for 5 × 0.01 with undo on stores 4 × 0.02, so both fields are told again.
        if (asked == kept)
            continue;
        // The view may be gone when the timer fires, so it is held weakly and checked there.
        QPointer<LMPlaceholderView> self(this);
        // Copied into a name of its own: clang before 16 cannot capture a structured binding.
        Timer::schedule(0, false, [self, field = key](Timer &) {
            if (self)
                emit self->valueChanged(field);
        });
    }
    // The crop waits for a pause while the layout follows now, so a run of sizes during a drag
    // does not ask for a new crop at each step.
    updateCrop(CropUpdate::afterPause);
    updateLayoutInstantly(mousePressed());
    emit valueChanged(QStringLiteral("sizeWidth"));
    emit valueChanged(QStringLiteral("sizeHeight"));
}

void LMPlaceholderView::setProportional(bool proportional)
{
    if (proportional == placement().proportional())
        return;
    platform::foundation::UndoManager *manager = undoManager();
    // setAspectRatio below may register steps of its own and change the size as well. The group
    // makes all of it one step to undo.
    if (manager)
        manager->beginUndoGrouping();
    registerUndo(QStringLiteral("proportional"), placement().proportional());
    placement().setProportional(proportional);
    showSettingsOfMode();
    // With a proportional holder only the width can be chosen, so only the side handles remain.
    if (m_resizeView)
        m_resizeView->setAllowedSides(proportional ? VXResizeView::Left | VXResizeView::Right : VXResizeView::AllSides);
    const QSizeF canvas = canvasSize();
    // The ratio is the holder's present shape in pixels, so that switching the mode on does not
    // deform it: 0.5 × 0.5 on a 1600 × 800 canvas gives 2, and setAspectRatio then arrives at
    // width 0.5 again. A canvas of 10 pixels or less, or a holder without height, gives no usable
    // ratio and the old one stays.
    if (proportional && canvas.width() > 10 && canvas.height() > 10 && holderSize().height() > 0)
        setAspectRatio(canvas.width() * holderSize().width() / (canvas.height() * holderSize().height()));
    if (manager)
        manager->endUndoGrouping();
    emit valueChanged(QStringLiteral("proportional"));
}

void LMPlaceholderView::setProportionalSettings(QWidget *group)
{
    m_proportionalSettings = group;
    showSettingsOfMode();
}

void LMPlaceholderView::setNonProportionalSettings(QWidget *group)
{
    m_nonProportionalSettings = group;
    showSettingsOfMode();
}

void LMPlaceholderView::setSettingsTabs(platform::controls::TabView *tabs)
{
    if (!tabs)
        return;
    for (platform::controls::TabViewItem *item : tabs->items())
        item->setLabel(VXLocalizedControlString(item->label()));
}

void LMPlaceholderView::settingsLayoutDidLoad(QWidget *layout)
{
    using platform::appkit::InterfaceLoader;
    // Both the tabs and the placement page are needed; a layout lacking either is left as it was
    // loaded.
    auto *tabs = InterfaceLoader::outlet<platform::controls::TabView>(layout, QStringLiteral("settingsTabs"));
    auto *page = InterfaceLoader::outlet<QWidget>(layout, QStringLiteral("placementTab"));
    if (!tabs || !page)
        return;
    setSettingsTabs(tabs);
    auto *placement = new LMPlacementSettings(*this, page);
    m_placementSettings = placement;
    // The tabs take the height of their bar and of their highest page.
    int pageHeight = placement->view() ? placement->view()->height() : 0;
    for (platform::controls::TabViewItem *item : tabs->items())
        if (QWidget *view = item->view())
            pageHeight = std::max(pageHeight, view->childrenRect().bottom() + 9);
    const auto *bar = tabs->findChild<QTabBar *>();
    tabs->resize(layout->width(), (bar ? bar->sizeHint().height() : 0) + pageHeight);
    // The layout takes its height from the tabs, so it is resized after them.
    layout->resize(layout->width(), tabs->height());
}

LMPlacementSettings *LMPlaceholderView::placementSettings() const
{
    return qobject_cast<LMPlacementSettings *>(m_placementSettings.data());
}

// The two groups are handed over separately and in either order, so each setter calls this and a
// group not yet there is passed over.
void LMPlaceholderView::showSettingsOfMode()
{
    if (m_proportionalSettings)
        m_proportionalSettings->setVisible(placement().proportional());
    if (m_nonProportionalSettings)
        m_nonProportionalSettings->setVisible(!placement().proportional());
}

void LMPlaceholderView::setAspectRatio(double ratio)
{
    // Infinity and NaN are refused, as they would spread into the width computed below. Zero is
    // let through and stands for no ratio.
    if (ratio == aspectRatio() || !std::isfinite(ratio))
        return;
    platform::foundation::UndoManager *manager = undoManager();
    if (manager)
        manager->beginUndoGrouping();
    const QSizeF canvas = canvasSize();
    if (placement().proportional() && undoEnabled() && m_canvas && canvas.width() > 0 && !replaying(manager)) {
        // The holder keeps its area in pixels; its height follows the new width.
        const double area = holderSize().width() * holderSize().height() * canvas.height() / canvas.width();
        // The ratio has to be stored before setSize, which derives the height from it; the height
        // passed there is only the old one. On 1600 × 800 pixels a 0.5 × 0.5 holder has the area
        // 0.125, so a new ratio of 0.5 gives width 0.25 and then height 1: 400 × 800 pixels
        // instead of 800 × 400, the same area.
        LMBasicImageholderView::setAspectRatio(ratio);
        setSize({std::max(std::sqrt(aspectRatio() * area), minimalSize), holderSize().height()});
    } else {
        LMBasicImageholderView::setAspectRatio(ratio);
    }
    if (manager)
        manager->endUndoGrouping();
}

void LMPlaceholderView::setCanvasSize(QSizeF size)
{
    LMBasicImageholderView::setCanvasSize(size);
    // A proportional height is a fraction of the canvas's height, so it changes with the canvas's
    // shape even when the width does not. It is recomputed with undo off, because resizing the
    // canvas is no edit of the holder.
    if (placement().proportional() && size.width() > 0 && size.height() > 0) {
        const bool undo = undoEnabled();
        setUndoEnabled(false);
        setSize(sizeForGlobalSize(size));
        setUndoEnabled(undo);
    }
}

Transform3D LMPlaceholderView::rotationTransform() const
{
    return VXRotationTransform(placement().rotation()[0], placement().rotation()[1], placement().rotation()[2]);
}

Transform3D LMPlaceholderView::inverseRotationTransform() const
{
    return Transform3D::rotation(qDegreesToRadians(-placement().rotation()[0]), 1, 0, 0)
        .rotated(qDegreesToRadians(-placement().rotation()[1]), 0, 1, 0)
        .rotated(qDegreesToRadians(-placement().rotation()[2]), 0, 0, 1);
}

// --- Description ---

void LMPlaceholderView::setupWithDictionary(const QVariantMap &description)
{
    // Reading is no edit, so the placement is set with undo off. The caller's setting is back in
    // force while the base class reads its part, and is switched off again afterwards for the
    // size. A coordinate, depth or angle that the description lacks keeps its present value.
    const bool undo = undoEnabled();
    setUndoEnabled(false);
    setPosition({LMDescriptionValues::number(description, LMPlaceholderModel::keyLocationX).value_or(placement().position().x()),
                 LMDescriptionValues::number(description, LMPlaceholderModel::keyLocationY).value_or(placement().position().y())});
    if (const std::optional<double> z = LMDescriptionValues::number(description, LMPlaceholderModel::keyLocationZ))
        setPositionZ(*z);
    const QString keys[3] = {LMPlaceholderModel::keyRotationX, LMPlaceholderModel::keyRotationY, LMPlaceholderModel::keyRotationZ};
    for (int axis = 0; axis < 3; ++axis)
        if (const std::optional<double> degrees = LMDescriptionValues::number(description, keys[axis]))
            setRotation(axis, *degrees);
    setUndoEnabled(undo);

    LMBasicImageholderView::setupWithDictionary(description);

    setUndoEnabled(false);
    // The size comes after the base class has read its keys and before the proportional flag,
    // which may measure a ratio from it.
    setSize({LMDescriptionValues::number(description, LMPlaceholderModel::keySizeWidth).value_or(holderSize().width()),
             LMDescriptionValues::number(description, LMPlaceholderModel::keySizeHeight).value_or(holderSize().height())});
    setProportional(LMDescriptionValues::flag(description, LMPlaceholderModel::keyProportional).value_or(false));
    // Set last, so that the description's ratio replaces the one setProportional may just have
    // measured. A description without one gives 0, no ratio.
    setAspectRatio(LMDescriptionValues::number(description, LMPlaceholderModel::keyAspectRatio).value_or(0));
    setUndoEnabled(undo);
    // setSize only asks for a crop after a pause, and only if the size changed; a holder just read
    // needs one now.
    updateCrop(CropUpdate::now);
}

QVariantMap LMPlaceholderView::infoForCanvasSize(QSizeF canvas, Scaling scaling)
{
    // High quality is used when either the caller or the holder's own setting asks for it.
    return LMHolderRenderer::spriteForCanvas(placement(), canvas, scaling == Scaling::highQuality || highQualityScaling());
}

// --- Snapping ---

// The perspective layer puts the eye half a canvas height times the depth factor away and the
// holder at half a canvas width times its depth; in the projection's units (half a canvas width)
// those are the depth factor over the aspect ratio and the depth itself, so the points land where
// the holder is drawn.
std::array<QPointF, 5> LMPlaceholderView::snapPointsForCenter(QPointF center) const
{
    // Off a canvas, the ratio comes from the last canvas size and the depth factor is taken as the
    // square root of 3, so the points can still be worked out.
    const double a = m_canvas ? m_canvas->aspectRatio() : (canvasSize().height() > 0 ? canvasSize().width() / canvasSize().height() : 1.0);
    const double d = (m_canvas ? m_canvas->depthFactor() : std::sqrt(3.0)) / a;
    const double w = holderSize().width();
    const double h = holderSize().height();
    const Transform3D rotation = rotationTransform();
    // The centre first, then the four corners, as offsets in canvas fractions: a side of 0.5 puts
    // the corners 0.25 to either side. They are turned with the holder and projected one by one.
    const QPointF offsets[5] = {{0, 0}, {-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
    std::array<QPointF, 5> points;
    for (int i = 0; i < 5; ++i)
        points[i] = VXProjectPoint(VXPlanePointTo3D(offsets[i], center, placement().positionZ() / 2, a, rotation), d, a);
    return points;
}

std::array<QPointF, 5> LMPlaceholderView::snapPoints() const
{
    // A holder being dragged puts its points at infinity, where no distance to them is small, so
    // nothing can snap to it, itself included.
    if (m_dragging) {
        const double far = std::numeric_limits<double>::infinity();
        std::array<QPointF, 5> nowhere;
        nowhere.fill(QPointF(far, far));
        return nowhere;
    }
    return snapPointsForCenter(placement().position());
}

// --- Layers and layout ---

void LMPlaceholderView::updateLayoutInstantly(bool now)
{
    if (now) {
        updateLayout();
        return;
    }
    // One pending timer serves any number of changes, as the layout reads the model only when it
    // runs. Setting position, depth and three angles in a row thus costs a single layout.
    if (m_updateLayoutTimer && m_updateLayoutTimer->isValid())
        return;
    m_updateLayoutTimer = Timer::schedule(0, false, [this](Timer &) { updateLayout(); }, this);
}

// The image area is the holder's own rectangle inside the layer, which also holds what the effects
// draw around it. With an extent of origin 0.1 and size 1.2 both ways, a holder of 400 × 200
// pixels lies at 40, 20 in a layer of 480 × 240. Sides are whole pixels and at least 1.
void LMPlaceholderView::updateImageArea()
{
    if (!parentWidget())
        return;
    const QSizeF canvas = canvasSize();
    const QRectF e = effectExtent();
    const double width = std::max(std::round(canvas.width() * holderSize().width()), 1.0);
    const double height = std::max(std::round(canvas.height() * holderSize().height()), 1.0);
    // The extent's origin counts up from its bottom; the layer counts down from its top.
    setImageArea(QRectF(width * e.x(), height * (e.height() - e.y() - 1), width, height));
}

void LMPlaceholderView::updateLayout()
{
    // This run covers whatever the waiting timer was meant for, so the timer is cancelled and the
    // next change can start a new one.
    if (m_updateLayoutTimer) {
        m_updateLayoutTimer->invalidate();
        m_updateLayoutTimer.reset();
    }
    if (!m_canvas)
        return;
    // The stacking order is put right before the geometry, and also when the extent is not known
    // yet and the layout ends below.
    if (m_verifyLayerOrder)
        reorderNode();
    const QRectF e = effectExtent();
    // Not yet known. An effect may leave less than the crop (a mask cuts the picture to a shape
    // narrower than the holder): the layer is then as small, not the picture stretched over the
    // whole holder, as the export draws it.
    if (!(std::min(e.width(), e.height()) > 0))
        return;
    ++m_layoutRuns;
    updateImageArea();
    const QSizeF canvas = canvasSize();
    const QSizeF size = holderSize();
    Transaction::begin();
    // Layers animate changed properties by default; without this the picture would glide behind
    // the pointer and its handles.
    Transaction::setDisableActions(true);
    m_imageLayer->setTransform(mirroredVertically(rotationTransform()));
    // The anchor is the holder's centre within the layer, not the layer's own centre, so an effect
    // reaching out on one side does not shift the holder or its turning point. With origin 0 and
    // width 1.5 it lies at 0.5 / 1.5, a third of the way across.
    m_imageLayer->setAnchorPoint({(0.5 + e.x()) / e.width(), 1 - (0.5 + e.y()) / e.height()});
    m_imageLayer->setBounds(QRectF(0, 0, canvas.width() * size.width() * e.width(),
                                   canvas.height() * size.height() * e.height()));
    m_imageLayer->setPosition({std::round(canvas.width() * placement().position().x()),
                               std::round(canvas.height() * (1 - placement().position().y()))});
    m_imageLayer->setZPosition(canvas.width() * placement().positionZ() * 0.5);
    placeDropBadge();
    if (m_controlsLayer)
        copyPlacement(*m_imageLayer, *m_controlsLayer);
    // Handles reach beyond the holder by the margin and effects may reach further still, so the
    // clickable area takes in both.
    m_clickableRect = VXCGRectOutset(imageArea(), resizeMargin) | m_imageLayer->bounds();

    // A layer at or behind the eye has no picture: it is not drawn and takes no clicks.
    const Transform3D toCanvas = m_imageLayer->transformToSuperlayer();
    // After the perspective, w is positive in front of the eye. It varies linearly over the flat
    // layer, so four corners in front mean that the whole area is, and the conversion below never
    // divides by zero or mirrors the picture.
    const QRectF c = m_clickableRect;
    bool inFront = true;
    for (const QPointF corner : {c.topLeft(), c.topRight(), c.bottomLeft(), c.bottomRight()})
        inFront = inFront && toCanvas.map(corner.x(), corner.y()).w > 1e-9;
    m_imageLayer->setHidden(!inFront);
    QRectF frame;
    if (inFront) {
        frame = m_imageLayer->convertRectTo(m_clickableRect, m_imageLayer->superlayer());
        if (frame.width() >= 4000)
            platform::foundation::Log::line(QStringLiteral("Warning: bounds too big"), platform::foundation::Log::Level::Warning);
        // A view allocates its frame as an image: it never reaches beyond the canvas.
        frame &= QRectF(QPointF(), canvas);
    }
    // A holder behind the eye or wholly off the canvas gets an empty frame, so the widget takes no
    // clicks there.
    setFrame(frame.isValid() ? frame : QRectF());
    updateContainer();
    Transaction::commit();
}

void LMPlaceholderView::updateContainer()
{
    if (!isActive() || !m_containerView)
        return;
    // Only the active holder carries the container of handles. It is placed in the image layer's
    // coordinates, so it turns and tilts with the picture.
    m_containerView->setFrame(VXRectOutset(imageArea(), resizeMargin));
    m_containerView->layer().setFrame(m_containerView->frame());
    // The frame of handles covers the container; the rings and the button stay centred. The
    // holder's ring runs just inside the holder's nearer edges, never smaller than it was drawn:
    // inside it a press in content editing moves the picture, so the picture can be taken
    // almost anywhere in the holder, and only the corners move the holder.
    const QRectF inside = m_containerView->bounds();
    const QRectF area = imageArea();
    for (QWidget *control : m_containerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        QRectF placed = control == m_resizeView ? inside : QRectF(control->geometry());
        // For an area of 400 × 200 the ring is 200 across; for one of 60 × 40 it stays at the side
        // it was loaded with.
        if (control == m_holderRotationView) {
            const double side = std::max(m_holderRingSide, std::min(area.width(), area.height()));
            placed.setSize({side, side});
        }
        placed.moveCenter(inside.center());
        control->setGeometry(placed.toRect());
        // The control's layer draws it inside the container's layer, where the widget lies.
        if (auto *view = qobject_cast<platform::appkit::View *>(control))
            view->layer().setFrame(placed.toRect());
    }
    if (m_controlsLayer)
        m_containerView->setContainerLayer(m_controlsLayer);
}

// Moves the handles to a layer of their own, or with null sends later sublayers to the image layer
// again. The new layer takes the picture's placement here, since otherwise it would have none
// until the next layout.
void LMPlaceholderView::setControlsLayer(const std::shared_ptr<Layer> &controls)
{
    m_controlsLayer = controls;
    Transaction::begin();
    Transaction::setDisableActions(true);
    if (controls)
        copyPlacement(*m_imageLayer, *controls);
    if (auto *forward = dynamic_cast<VXForwardLayer *>(&layer())) {
        forward->setForwardLayer(controls ? controls : m_imageLayer);
        // Sublayers go to whichever layer is the target when they are added, so the container has
        // to be added again to move to the new one.
        if (controls && m_containerView)
            forward->addSublayer(m_containerView->layerPointer());
    }
    Transaction::commit();
    if (controls)
        updateContainer();
}

VXResizeView *LMPlaceholderView::resizeView() const
{
    return m_resizeView;
}

VXRotationView *LMPlaceholderView::holderRotationView() const
{
    return m_holderRotationView;
}

VXRotationView *LMPlaceholderView::imageRotationView() const
{
    return m_imageRotationView;
}

void LMPlaceholderView::takeInterfaceOutlets(const QWidget *interface)
{
    using platform::appkit::InterfaceLoader;
    if (!interface)
        return;
    // Each outlet may be missing from the interface and is then simply not set up.
    if (auto *container = InterfaceLoader::outlet<LMLayerHelperView>(interface, QStringLiteral("containerView")))
        setContainerView(container);
    if (auto *resize = InterfaceLoader::outlet<VXResizeView>(interface, QStringLiteral("resizeView"))) {
        m_resizeView = resize;
        resize->setDelegate(this);
        resize->setIsRemoteControlled(true);
        resize->setAllowedSides(placement().proportional() ? VXResizeView::Left | VXResizeView::Right : VXResizeView::AllSides);
    }
    m_contentEditingButton = InterfaceLoader::outlet<platform::controls::Button>(interface, QStringLiteral("contentEditingButton"));
    const std::pair<QPointer<VXRotationView> *, QString> rings[] = {
        {&m_holderRotationView, QStringLiteral("holderRotationView")},
        {&m_imageRotationView, QStringLiteral("imageRotationView")},
    };
    for (const auto &[ring, name] : rings) {
        if (auto *view = InterfaceLoader::outlet<VXRotationView>(interface, name)) {
            *ring = view;
            // The size the ring was drawn with is kept as the smallest one updateContainer gives
            // it, which later resizes the view itself.
            if (ring == &m_holderRotationView)
                m_holderRingSide = std::min(view->width(), view->height());
            view->setDelegate(this);
            view->setIsRemoteControlled(true);
        }
    }
}

void LMPlaceholderView::setEffectExtent(const QRectF &extent)
{
    LMBasicImageholderView::setEffectExtent(extent);
    // The layer's bounds and anchor both follow from the extent. A layout run before the extent
    // was known stopped early, so this call is what first puts the picture in place.
    updateLayout();
}

void LMPlaceholderView::setTexture(const QImage &texture)
{
    LMBasicImageholderView::setTexture(texture);
    showTexture();
}

// The lock and the opacity act on the image layer, which is what shows the holder: while the
// lock shows, the picture is lighter and striped.
void LMPlaceholderView::setShowsLock(bool shows)
{
    // Compared before the base class stores the new state, while showTexture has to run after it
    // because it reads that state. The opacity is touched only on a real change, so repeating the
    // call does not overwrite one set through setOpacity.
    const bool changed = shows != showsLock();
    if (changed)
        m_imageLayer->setOpacity(shows ? 0.7 : 1.0);
    LMBasicImageholderView::setShowsLock(shows);
    if (changed)
        showTexture();
}

void LMPlaceholderView::showTexture()
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    m_imageLayer->setContents(showsLock() ? LMProtectionStripes::laidOver(texture()) : texture());
    Transaction::commit();
}

double LMPlaceholderView::opacity() const
{
    return m_imageLayer->opacity();
}

void LMPlaceholderView::setOpacity(double opacity)
{
    m_imageLayer->setOpacity(opacity);
}

void LMPlaceholderView::reorderNode()
{
    m_verifyLayerOrder = false;
    if (!m_canvas)
        return;
    const std::shared_ptr<VX3DLayer> layer3D = m_canvas->layer3D();
    // The canvas's order of holder views decides the order of their layers. A layer already at its
    // index is left alone, which spares the tree a needless change.
    const std::size_t index = std::size_t(m_canvas->indexAmongPlaceholders(this));
    if (m_imageLayer->superlayer() == layer3D.get() && layer3D->indexOfSublayer(m_imageLayer.get()) == index)
        return;
    Transaction::begin();
    Transaction::setDisableActions(true);
    layer3D->insertSublayer(m_imageLayer, index);
    Transaction::commit();
}

void LMPlaceholderView::canvasDidResize(QSizeF oldSize)
{
    const QSizeF now = m_canvas ? QSizeF(m_canvas->bounds().size()) : oldSize;
    const double difference = std::trunc(oldSize.width() - now.width()) + std::abs(oldSize.height() - now.height());
    if (std::abs(difference) <= 1)
        return;
    // The new canvas size goes in first, as the layout and the crop both work from it.
    setCanvasSize(now);
    updateLayout();
    updateCrop(CropUpdate::afterPause);
}

double LMPlaceholderView::zForPos(QPointF point) const
{
    // The point is carried back onto the holder's plane, and the answer is the depth of that plane
    // there. For a holder not turned about x or y the two matrix terms are 0 and each point gives
    // the layer's own depth.
    const QPointF q = m_imageLayer->convertPointFrom(point, m_imageLayer->superlayer());
    const QPointF anchor = m_imageLayer->anchorPoint();
    const QSizeF bounds = m_imageLayer->bounds().size();
    const Transform3D t = m_imageLayer->transform();
    return m_imageLayer->zPosition() + (anchor.x() * bounds.width() - q.x()) * t.m31
        + (anchor.y() * bounds.height() - q.y()) * t.m32;
}

std::optional<QPointF> LMPlaceholderView::pointInImageLayer(QPointF pointInCanvas) const
{
    // A layer off the canvas has nothing to convert from, and a hidden one lies at or behind the
    // eye, where the conversion has no meaning.
    if (!m_canvas || m_imageLayer->isHidden() || !m_imageLayer->superlayer())
        return std::nullopt;
    const QPointF q = m_imageLayer->convertPointFrom(pointInCanvas, m_imageLayer->superlayer());
    // A plane seen edge-on cannot be converted back to and yields infinite or undefined
    // coordinates, which would otherwise slip into the comparisons of the callers.
    if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
        return std::nullopt;
    return q;
}

bool LMPlaceholderView::boxContains(QPointF pointInCanvas) const
{
    const std::optional<QPointF> q = pointInImageLayer(pointInCanvas);
    // Tests the holder's rectangle alone, without the margin of the handles or what effects draw
    // outside it.
    return q && imageArea().contains(*q);
}

LMPlaceholderView *LMPlaceholderView::holderHitTest(QPointF pointInCanvas)
{
    const std::optional<QPointF> inLayer = pointInImageLayer(pointInCanvas);
    // The rectangle test is cheap and rules out most points before controls and pixels are looked
    // at.
    if (!inLayer || !m_clickableRect.contains(*inLayer))
        return nullptr;
    const QPointF q = *inLayer;
    // The controls answer for the holder: a press on a handle is the holder's to forward.
    if (m_forwardSuperview && !isMouseDown()) {
        // The control found is remembered for the press that follows. It is not looked up while
        // the mouse is down, so a drag keeps the handle it began with even when the pointer leaves
        // it.
        m_hittedControl = controlAt(pointInCanvas);
        if (m_hittedControl)
            return this;
    }
    // The active holder can be taken anywhere in its rectangle, even where its picture is
    // transparent; other holders let such a point through to what lies below.
    if (isActive() && imageArea().contains(q))
        return this;
    // A larger value counts as a hit. The threshold shrinks with the layer's opacity, so at 0.7
    // under the lock it is seven tenths of its usual value.
    if (QVXExtension::transparencyAt(*m_imageLayer, q) > m_hittestThreshold * m_imageLayer->opacity())
        return this;
    return nullptr;
}

QWidget *LMPlaceholderView::hitTest(const QPointF &point)
{
    if (!m_canvas)
        return this;
    // Widget frames are upright boxes around turned holders and overlap more than the pictures do,
    // so the canvas decides which one is hit. The point is moved from this view's coordinates to
    // the canvas's first.
    return m_canvas->hitTestInCanvas(point + frame().topLeft());
}

// Nothing is painted here, because the image layer shows the picture; painting it in the widget
// too would show it a second time, flat and unturned.
void LMPlaceholderView::drawRect(QPainter &, const QRectF &)
{
}

// The canvas size is set before the crop and the layout, which both need it. A depth out of range
// is corrected straight in the model, so bringing a holder onto a canvas records no undo step for
// it.
void LMPlaceholderView::enterCanvas(LMCanvasView *canvas)
{
    m_canvas = canvas;
    setCanvasSize(canvas->bounds().size());
    // A depth read from a description where the camera cannot show the holder (past the eye,
    // or shrunk to a point) is brought to the nearest the Depth field allows.
    if (const double z = placement().positionZ(); z > nearestDepthShown() || z < farthestDepthShown())
        placement().setPositionZ(depthShown(z));
    updateCrop(CropUpdate::now);
    // The layer is added on top of the others below; this flag makes the layout at the end move it
    // to the place its view has among the holders.
    m_verifyLayerOrder = true;
    Transaction::begin();
    Transaction::setDisableActions(true);
    canvas->layer3D()->addSublayer(m_imageLayer);
    Transaction::commit();
    updateLayout();
}

void LMPlaceholderView::leaveCanvas()
{
    // With no canvas set, a layout still waiting on its timer ends without doing anything.
    m_canvas = nullptr;
    Transaction::begin();
    Transaction::setDisableActions(true);
    m_imageLayer->removeFromSuperlayer();
    Transaction::commit();
}

bool LMPlaceholderView::event(QEvent *event)
{
    // Restacked among the canvas's views: the image layer follows at the next layout.
    if (event->type() == QEvent::ZOrderChange && m_canvas) {
        // Only marked here and done on the timer, so restacking several times in a row reorders
        // the layer once.
        m_verifyLayerOrder = true;
        updateLayoutInstantly(false);
    }
    if (event->type() == QEvent::ParentChange) {
        auto *canvas = qobject_cast<LMCanvasView *>(parentWidget());
        // The event comes once the parent has changed, so this is the new one. Moving between
        // canvases leaves the old before entering the new; a parent that is no canvas gives null
        // and only leaves; the same canvas does nothing.
        if (canvas != m_canvas) {
            if (m_canvas)
                leaveCanvas();
            if (canvas)
                enterCanvas(canvas);
        }
    }
    return LMBasicImageholderView::event(event);
}

// The frame follows the layout; only a new canvas size asks for a new crop.
void LMPlaceholderView::resizeEvent(QResizeEvent *event)
{
    // Passes over LMBasicImageholderView, because updateLayout sets the frame and clips it at the
    // canvas: its size is not the holder's.
    platform::appkit::View::resizeEvent(event);
}

// Sets a property by name. The keys "position" and "size" carry both coordinates in one value, as
// setPosition and setSize register them for undo, while the single ones match the names given in
// valueChanged. A value that cannot be converted counts as 0 or false, and a key not listed goes
// to the base class.
void LMPlaceholderView::setValue(const QString &key, const QVariant &value)
{
    if (key == QStringLiteral("position"))
        setPosition(value.toPointF());
    else if (key == QStringLiteral("positionX"))
        setPositionX(value.toDouble());
    else if (key == QStringLiteral("positionY"))
        setPositionY(value.toDouble());
    else if (key == QStringLiteral("positionZ"))
        setPositionZ(value.toDouble());
    else if (key == rotationKeys[0])
        setRotationX(value.toDouble());
    else if (key == rotationKeys[1])
        setRotationY(value.toDouble());
    else if (key == rotationKeys[2])
        setRotationZ(value.toDouble());
    else if (key == QStringLiteral("size"))
        setSize(value.toSizeF());
    else if (key == QStringLiteral("sizeWidth"))
        setSizeWidth(value.toDouble());
    else if (key == QStringLiteral("sizeHeight"))
        setSizeHeight(value.toDouble());
    else if (key == QStringLiteral("proportional"))
        setProportional(value.toBool());
    else
        LMBasicImageholderView::setValue(key, value);
}
