// The placed holder as the person works on it: activation with its handles, dragging the holder
// or its picture, the handles' reports, keys, trackpad gestures, hover and the events re-made
// for the controls inside the turned container.
#include "application/holders/LMPlaceholderView.h"

#include "application/holders/LMCanvasView.h"
#include "application/scene/LMDropView.h"
#include "application/editing/LMModifierKeys.h"
#include "application/editing/LMNudgeCommands.h"
#include "application/package/LMHolderOwner.h"
#include "application/package/LMTemplateCategories.h"

#include "library/controls/VXButton.h"
#include "library/controls/VXResizeView.h"
#include "library/controls/VXRotationView.h"
#include "library/interface/VXCursorStack.h"
#include "library/interface/VXHintController.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "library/views/VX3DLayer.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/CursorStack.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlClasses.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using platform::animation::Layer;
using platform::animation::Transaction;
using platform::animation::Transform3D;
using platform::appkit::CursorStack::SystemCursor;
using platform::appkit::Event;
using ButtonState = platform::controls::Button::State;

namespace {

// The closed hand of a drag, the copy cursor laid over it and the copy hint are kept under
// separate keys, so that the copy cursor can come and go with its modifier key while the closed
// hand stays below it.
const QString dragCursorKey = QStringLiteral("LMDragCursor");
const QString dragCopyCursorKey = QStringLiteral("LMDragCopyCursor");
const QString dragCopyHintKey = QStringLiteral("LMDragCopyHint");

// Tells the events that remade() built for the inner controls from those of the window. Without
// this test an event that comes back to the holder from a control would be forwarded again.
bool isMadeHere(const Event &event)
{
    return event.trackingName == LMPlaceholderView::forwardedMark;
}

// The remote-controlled handles take events through their public handlers.
template <typename Control> bool deliver(QWidget *target, const Event &event)
{
    // The result says whether the target is of this control class, not whether the event was used:
    // a type outside the switch still returns true, so the caller sends no second event in the
    // platform's form.
    auto *control = qobject_cast<Control *>(target);
    if (!control)
        return false;
    switch (event.type) {
    case Event::Type::MouseDown: control->mouseDown(event); break;
    case Event::Type::MouseDragged: control->mouseDragged(event); break;
    case Event::Type::MouseUp: control->mouseUp(event); break;
    case Event::Type::MouseMoved: control->mouseMoved(event); break;
    case Event::Type::MouseEntered: control->mouseEntered(event); break;
    case Event::Type::MouseExited: control->mouseExited(event); break;
    default: break;
    }
    return true;
}

QCursor cursorOf(SystemCursor cursor)
{
    return platform::appkit::CursorStack::systemCursor(cursor);
}

// Runs the change in a transaction with layer actions switched off, so that the drag's copy and
// the drop badge appear, move and vanish at once instead of fading or sliding.
void withoutAnimations(const std::function<void()> &change)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    change();
    Transaction::commit();
}

bool isMouseType(Event::Type type)
{
    return type == Event::Type::MouseDown || type == Event::Type::MouseDragged || type == Event::Type::MouseUp;
}

}  // namespace

// --- Interface and activation ---

platform::appkit::View *LMPlaceholderView::editingContainer() const
{
    return m_containerView;
}

// Runs at activation and returns early once the container is there. If loading fails, the
// container stays null and the next activation tries again, so the other methods have to cope with
// null handles.
void LMPlaceholderView::loadHolderInterface()
{
    using platform::appkit::InterfaceLoader;
    if (m_containerView)
        return;
    // The loader can build only classes it knows, so they are registered before it runs. "Button"
    // stands as the probe for the whole set of control classes.
    if (!InterfaceLoader::isRegistered(QStringLiteral("Button")))
        platform::controls::registerControlClasses();
    registerInterfaceKitClasses();
    LMLayerHelperView::registerInterfaceClass();
    InterfaceLoader loader;
    m_interface.reset(loader.loadInterface(QStringLiteral("LMPlaceholderView")));
    if (!m_interface)
        return;
    m_interface->hide();
    takeInterfaceOutlets(m_interface.get());
    if (m_containerView) {
        // The controls are drawn only by their layers, turned with the holder inside the
        // container's layer; as widgets they stay out of sight and take no presses but the
        // events this holder re-makes for them.
        m_containerView->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_containerView->hide();
        m_containerView->setParent(this);
        // The layers of the direct children are hung into the container's layer, which carries
        // them along when the holder turns. A child that is no platform view has no such layer and
        // is passed over.
        for (QWidget *child : m_containerView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (auto *control = qobject_cast<platform::appkit::View *>(child))
                m_containerView->layer().addSublayer(control->layerPointer());
    }
    // Applies the present mode once more: earlier calls skipped the rings and the button because
    // these outlets were still null.
    setContentEditing(contentEditing());
}

// Loads the handles at the first activation, lets the base class switch the state, then brings the
// container, the event target and the stacking order into line. A call that changes nothing
// returns before any of this.
void LMPlaceholderView::setIsActive(bool active)
{
    if (active == isActive())
        return;
    if (active)
        loadHolderInterface();
    LMBasicImageholderView::setIsActive(active);
    // Unless the full editing default is set, each change of activation, in either direction, puts
    // the holder back to moving the frame rather than the picture.
    if (!platform::foundation::UserDefaults::standard().boolForKey(fullEditingDefaultsKey))
        setContentEditing(false);
    updateContainer();
    // Has to follow the base class's call, because the target is chosen by isActive().
    updateForwardSuperview();
    // Only the order among the placeholders counts: the canvas keeps other layers below them.
    if (m_canvas && m_imageLayer->superlayer()
        && m_canvas->layer3D()->indexOfSublayer(m_imageLayer.get()) != std::size_t(m_canvas->indexAmongPlaceholders(this))) {
        if (LMHolderOwner *owner = theme())
            owner->reorderPlaceholders();
    }
    // updateForwardSuperview() clears this only when the target changes. While the drop badge is
    // shown it stays the target through an activation, so the control is forgotten here as well.
    m_hittedControl = nullptr;
}

// Shows one ring at a time: the holder's ring while the frame is edited, the picture's ring while
// the content is. Rings and button that are not loaded yet are skipped.
void LMPlaceholderView::setContentEditing(bool editing)
{
    LMBasicImageholderView::setContentEditing(editing);
    for (const auto &[ring, shows] : {std::pair{m_holderRotationView.data(), !editing}, std::pair{m_imageRotationView.data(), editing}}) {
        if (!ring)
            continue;
        // Both states are needed: the layer is what is drawn, while controlAt() asks the widget. A
        // ring hidden only in its layer would still take presses.
        ring->setVisible(shows);
        ring->layer().setHidden(!shows);
    }
    if (auto *button = qobject_cast<platform::controls::Button *>(m_contentEditingButton))
        button->setState(editing ? ButtonState::On : ButtonState::Off);
}

void LMPlaceholderView::updateFocusRing()
{
    const bool focused = hasFocusRing();
    if (m_resizeView)
        m_resizeView->setHighlighted(focused);
    if (m_holderRotationView)
        m_holderRotationView->setHighlighted(focused);
    LMBasicImageholderView::updateFocusRing();
}

// Cursor and hint share the holder's own key, so leaving takes off exactly what hovering put up.
// For the hint an active holder comes first, then an object, then an ordinary placeholder.
void LMPlaceholderView::updateHintNCursor()
{
    QWidget *shownIn = window();
    if (!mouseInside()) {
        VXHintController::removeHintForKey(ownerKey(), shownIn);
        VXCursorStack::popCursorForKey(ownerKey(), shownIn);
        return;
    }
    VXCursorStack::pushCursor(cursorOf(SystemCursor::OpenHand), ownerKey(), shownIn);
    const QString name = isActive()                                 ? QStringLiteral("PlaceholderSelHover")
                         : imageType() == LMTemplateCategories::object ? QStringLiteral("ObjectHover")
                                                                       : QStringLiteral("PlaceholderHover");
    VXHintController::sendHint(hintForName(name), ownerKey(), shownIn);
}

// A delegate that was set explicitly wins; otherwise the theme serves if it implements the
// interface. The result can be null, and callers then go without snapping, copying or duplicating.
LMHolderEditingDelegate *LMPlaceholderView::editingDelegate() const
{
    if (m_editingDelegate)
        return m_editingDelegate;
    return dynamic_cast<LMHolderEditingDelegate *>(theme());
}

// --- Geometry helpers ---

double LMPlaceholderView::canvasRatio() const
{
    if (m_canvas)
        return m_canvas->aspectRatio();
    // Without a canvas view the ratio comes from the canvas size, and a height of zero gives 1.0
    // instead of a division by zero.
    const QSizeF canvas = canvasSize();
    return canvas.height() > 0 ? canvas.width() / canvas.height() : 1.0;
}

// The projection's depth in half canvas widths, as the snap points use it.
double LMPlaceholderView::depthFactorOverRatio() const
{
    // Without a canvas the depth factor is the square root of 3, so a ratio of 1.5 gives about
    // 1.732 / 1.5 = 1.155.
    return (m_canvas ? m_canvas->depthFactor() : std::sqrt(3.0)) / canvasRatio();
}

// Turns the four corners of the holder, effects included, about its centre and returns how far the
// foremost lies in front and the hindmost behind. Both numbers are zero or more; a holder that is
// not turned out of the canvas plane gives zero for both.
std::pair<double, double> LMPlaceholderView::cornerDepths() const
{
    const QRectF e = effectExtent().isValid() ? effectExtent() : QRectF(0, 0, 1, 1);
    const QSizeF size = holderSize();
    const Transform3D rotation = rotationTransform();
    double inFront = 0;
    double behind = 0;
    // The extent is in fractions of the holder, its x and y counting outwards from the edge. With
    // x = 0.1 and width = 1.2 the corners lie at -0.6 and 0.6; the plain extent gives -0.5 and
    // 0.5.
    for (const double x : {-(0.5 + e.x()), e.width() - (0.5 + e.x())})
        for (const double y : {-(0.5 + e.y()), e.height() - (0.5 + e.y())}) {
            const double z = VXPlanePointTo3D(QPointF(x * size.width(), y * size.height()), QPointF(0.5, 0.5), 0,
                                              canvasRatio(), rotation).z;
            inFront = std::max(inFront, z);
            behind = std::max(behind, -z);
        }
    return {inFront, behind};
}

// With a depth of 1.2 and a corner 0.1 in front of the centre, the centre may come up to 0.75 *
// 1.2 - 0.1 = 0.8.
double LMPlaceholderView::nearestDepthShown() const
{
    // The holder's nearest point keeps a quarter of the eye's distance from the eye, where it
    // is drawn at most four times as large as on the canvas.
    return 0.75 * depthFactorOverRatio() - cornerDepths().first;
}

// With a depth of 1.2 and a corner 0.1 behind the centre, the limit is -10.8 + 0.1 = -10.7; that
// corner then lies at -10.8, which is 12 from the eye.
double LMPlaceholderView::farthestDepthShown() const
{
    // The holder's farthest point stays within ten times the eye's distance from the eye, where
    // it is drawn at a tenth of its size on the canvas.
    return -9 * depthFactorOverRatio() + cornerDepths().second;
}

double LMPlaceholderView::depthShown(double z) const
{
    // Both limits are rounded inwards to hundredths, so that the rounded value never passes the
    // exact one: 0.803 becomes 0.80 and -10.704 becomes -10.70.
    const double farthest = std::ceil(farthestDepthShown() * 100) / 100;
    const double nearest = std::floor(nearestDepthShown() * 100) / 100;
    // For a holder whose corners reach very deep, the nearest limit can fall below the farthest.
    // std::clamp is undefined with crossed bounds, so the upper one is raised to the lower.
    return std::clamp(z, farthest, std::max(farthest, nearest));
}

// Takes the position from the window rather than from this view, because the view's own
// coordinates know nothing of the holder's turn. Callers use the result as a point in the image
// layer's superlayer, with y growing downwards.
QPointF LMPlaceholderView::canvasPoint(const Event &event) const
{
    QWidget *reference = m_canvas ? static_cast<QWidget *>(m_canvas.data()) : parentWidget();
    return reference ? reference->mapFrom(window(), event.locationInWindow) : event.locationInView;
}

// Moves the centre by half the change towards the dragged side, which leaves the opposite side
// where it was. The step is taken in the holder's own plane and turned with it, so a turned holder
// also moves in depth. Unturned, 40 more at the right side on a canvas 800 wide move the centre by
// 20 / 800 = 0.025.
VXPoint3D LMPlaceholderView::adaptPosition(const VXPoint3D &center, QSizeF change, unsigned sides,
                                           const Transform3D &rotation) const
{
    const double x = sides & VXResizeView::Left ? -change.width() / 2 : change.width() / 2;
    const double y = sides & VXResizeView::Bottom ? -change.height() / 2 : change.height() / 2;
    const VXPoint3D v = VXTransformPlaneVector(rotation, sides & (VXResizeView::Left | VXResizeView::Right) ? x : 0,
                                               sides & (VXResizeView::Top | VXResizeView::Bottom) ? y : 0);
    const QSizeF canvas = canvasSize();
    return {center.x + v.x / canvas.width(), center.y + v.y / canvas.height(), center.z + v.z / canvas.width()};
}

// --- Mouse ---

void LMPlaceholderView::mouseDown(const Event &event)
{
    // Sorts a press in this order: a control under the pointer gets it, a press that may not edit
    // shows the lock, and otherwise a drag begins, of the picture or of the holder.
    beginPress(event);
    if (!m_hittedControl)
        showDropZone(false);
    // The control is fixed for the whole press, so drags and the release reach it even when the
    // pointer has left it. It is taken after the drop zone is closed, since a change of target
    // clears m_forwardControl.
    m_forwardControl = m_hittedControl;
    if (m_forwardControl) {
        // asAtPress() measures from this angle how far the holder has turned during the press.
        m_pressRotationZ = rotationZ();
        forwardMouseEvent(event, m_forwardControl, event.type);
        return;
    }
    if (!isEditingPress()) {
        setShowsLock(true);
        return;
    }
    const QPointF inCanvas = canvasPoint(event);
    // The start is kept in canvas coordinates for a holder drag and replaced below by a point in
    // the image layer for a picture drag. mouseDragged() and dragHolder() must measure in the same
    // space.
    setStartLocation(inCanvas);
    const QPointF q = m_imageLayer->convertPointFrom(inCanvas, m_imageLayer->superlayer());
    const QRectF area = imageArea();
    const double ring = m_holderRotationView ? m_holderRotationView->radius() : 0;
    // The picture is dragged only from inside the circle of the holder's ring, even though that
    // ring is hidden while the content is edited. A press farther out drags the holder, and
    // without a ring the radius is 0, so the holder is dragged too.
    m_draggingImage = isActive() && contentEditing() && QLineF(q, area.center()).length() < ring;
    if (m_draggingImage) {
        setOrgPoint(imagePosition());
        setOrgImageArea(area);
        setStartLocation(q);
    } else {
        beginHolderDrag(event);
    }
    VXCursorStack::pushCursor(cursorOf(SystemCursor::ClosedHand), dragCursorKey, window());
}

void LMPlaceholderView::beginHolderDrag(const Event &event)
{
    // The starting centre serves twice: dragHolder() adds the whole movement to it, and
    // endHolderDrag() places the duplicate there.
    setOrgPoint(placement().position());
    setDragging(true);
    withoutAnimations([&] {
        // The copy marks the place the holder is leaving. Put in at the image layer's own index it
        // lies just below that layer, and it stays hidden until the copy key is held.
        m_copyLayer = QVXExtension::duplicate(*m_imageLayer);
        m_copyLayer->setHidden(true);
        if (Layer *superlayer = m_imageLayer->superlayer())
            superlayer->insertSublayer(m_copyLayer, superlayer->indexOfSublayer(m_imageLayer.get()).value_or(0));
    });
    // The copy key may already be down at the press, when no further key event would announce it.
    showCopy(LMModifierKeys::copies(event.modifierFlags));
    QPointer<LMPlaceholderView> self(this);
    // Pressing or releasing the copy key with the pointer at rest sends no drag event, so the keys
    // are watched for themselves. The guarded pointer makes the handler do nothing once the holder
    // is gone.
    m_keyboardWatcher = platform::appkit::EventMonitor::addLocalMonitor(
        {QEvent::KeyPress, QEvent::KeyRelease}, [self](QEvent *key) {
            if (self)
                self->showCopy(LMModifierKeys::copies(LMModifierKeys::modifiersAfter(*static_cast<QKeyEvent *>(key))));
        });
    VXHintController::sendHint(hintForName(QStringLiteral("PlaceholderDrag")), dragCopyHintKey, window());
}

void LMPlaceholderView::showCopy(bool shows)
{
    // Returns when there is no drag copy or when it is already in the wanted state. Key repeats
    // therefore push no second copy cursor, and a pop happens only after a push.
    if (!m_copyLayer || m_copyLayer->isHidden() != shows)
        return;
    withoutAnimations([&] { m_copyLayer->setHidden(!shows); });
    if (shows)
        VXCursorStack::pushCursor(cursorOf(SystemCursor::Copy), dragCopyCursorKey, window());
    else
        VXCursorStack::popCursorForKey(dragCopyCursorKey, window());
}

void LMPlaceholderView::mouseDragged(const Event &event)
{
    noteDrag(event);
    if (m_forwardControl) {
        forwardMouseEvent(event, m_forwardControl, event.type);
        return;
    }
    if (!isEditingPress())
        return;
    if (m_draggingImage) {
        // The pointer is converted into the image layer at each step, so the picture follows it
        // along the turned plane. The difference is the whole way since the press, not the last
        // step.
        const QPointF q = m_imageLayer->convertPointFrom(canvasPoint(event), m_imageLayer->superlayer());
        dragImageBy(q - startLocation(), event.modifierFlags);
        return;
    }
    dragHolder(event);
}

// Sets the holder from its starting centre plus the whole movement, then corrects it towards a
// snap target. As each step starts afresh from the press, corrections do not add up and the holder
// can be pulled off a snap.
void LMPlaceholderView::dragHolder(const Event &event)
{
    const QSizeF canvas = canvasSize();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    const QPointF moved = canvasPoint(event) - startLocation();
    // The view's y grows downwards and the position's upwards, hence the minus. On a canvas of 800
    // by 600 a move of (80, -60) takes the centre from (0.5, 0.5) to (0.6, 0.6).
    const QPointF c = centreOnCanvas(orgPoint() + QPointF(moved.x() / canvas.width(), -moved.y() / canvas.height()));
    LMHolderEditingDelegate *snapping = editingDelegate();
    if (LMModifierKeys::snapsOff(event.modifierFlags) || !snapping) {
        setPosition(c);
        if (snapping)
            snapping->doneSnapping();
        return;
    }
    const double a = canvasRatio();
    const double d = depthFactorOverRatio();
    const double w = size().width();
    const double h = size().height();
    const Transform3D rotation = rotationTransform();
    // The centre and the four corners, in the same order as the points from snapPointsForCenter():
    // the index in the snap result is used to read this table, so the two orders must stay alike.
    const QPointF offsets[5] = {{0, 0}, {-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
    const std::array<QPointF, 5> points = snapPointsForCenter(c);
    const LMSnapTarget snap = snapping->closestSnap(points);
    QPointF correction;
    // The two axes snap independently and perhaps by different points. An index outside 0 to 4
    // leaves the axis uncorrected.
    if (snap.horizontalIndex < 5) {
        const VXPoint3D p = VXPlanePointTo3D(offsets[snap.horizontalIndex], c, placement().positionZ() / 2, a, rotation);
        // A turned holder in perspective does not move on screen by the plain difference to the
        // target. The correction is therefore the move along x that brings the projected point
        // onto it.
        correction.setX(VXUnprojectPoint(p, {1, 0, 0}, snap.target, d, a).x());
    }
    if (snap.verticalIndex < 5) {
        const VXPoint3D p = VXPlanePointTo3D(offsets[snap.verticalIndex], c, placement().positionZ() / 2, a, rotation);
        correction.setY(VXUnprojectPoint(p, {0, 1, 0}, snap.target, d, a).y());
    }
    // The correction can carry the centre past the edge, so it is limited again. The snap lines
    // are then worked out from the position really taken, not from the one aimed at.
    setPosition(centreOnCanvas(c + correction));
    snapping->showSnaps(snapPointsForCenter(placement().position()));
}

QPointF LMPlaceholderView::centreOnCanvas(QPointF centre)
{
    // A drag keeps the holder's centre on the canvas, so that a part of it always stays there to
    // take it back by.
    return {std::clamp(centre.x(), 0.0, 1.0), std::clamp(centre.y(), 0.0, 1.0)};
}

void LMPlaceholderView::mouseUp(const Event &event)
{
    QWidget *shownIn = window();
    VXCursorStack::popCursorForKey(dragCopyCursorKey, shownIn);
    VXCursorStack::popCursorForKey(dragCursorKey, shownIn);
    // The key watcher goes before the copy layer does, so that no key event switches the copy
    // while the drag is being wound up.
    m_keyboardWatcher.reset();
    if (m_forwardControl) {
        forwardMouseEvent(event, m_forwardControl, event.type);
    } else {
        // The copy layer exists only during a holder drag, so it also tells that such a drag is
        // ending rather than one of the picture.
        if (m_copyLayer)
            endHolderDrag(event);
        LMBasicImageholderView::mouseUp(event);
    }
    // The press ends only after the release has been forwarded, because asAtPress() still needs
    // isMouseDown() to measure the ring's last event like those before it.
    setMouseDown(false);
    setEditingPress(false);
    setDragging(false);
    m_draggingImage = false;
    doneSnapping();
    if (LMHolderEditingDelegate *snapping = editingDelegate())
        snapping->doneSnapping();
}

LMBasicImageholderView *LMPlaceholderView::textMeantByDoubleClick(const Event &event)
{
    return m_canvas ? m_canvas->textMeantAt(canvasPoint(event), this) : nullptr;
}

void LMPlaceholderView::endHolderDrag(const Event &event)
{
    setDragging(false);
    // The keys held at the release decide, not those at the press. The duplicate goes to where the
    // drag began, and the dragged holder keeps its new place.
    if (LMModifierKeys::copies(event.modifierFlags))
        if (LMHolderEditingDelegate *copying = editingDelegate())
            copying->duplicateAt(this, orgPoint());
    withoutAnimations([&] { m_copyLayer->removeFromSuperlayer(); });
    m_copyLayer.reset();
    VXHintController::removeHintForKey(dragCopyHintKey, window());
}

// --- Handles ---

void LMPlaceholderView::rotationViewDidRotateTo(VXRotationView *ring, double degrees, bool inProgress)
{
    // The picture's ring is handled by the base class; only the ring of the holder itself turns
    // the frame.
    if (ring != m_holderRotationView) {
        LMBasicImageholderView::rotationViewDidRotateTo(ring, degrees, inProgress);
        return;
    }
    // The ring reports degrees since its drag began, so the base angle is taken once, at the first
    // report. From 30 degrees, reports of 10 and 25 give 40 and 55 before any stepping; taking the
    // base anew each time would add the turns up.
    if (!m_isRotationHolderRing && !(gesturesInProgress() & rotateGesture))
        m_newBaseHolderRotation = rotationZ();
    setRotationZ(LMModifierKeys::steppedRotation(m_newBaseHolderRotation + degrees, lastModifiers()));
    m_isRotationHolderRing = inProgress;
}

void LMPlaceholderView::rotationViewDidResizeTo(VXRotationView *ring, double factor, bool inProgress)
{
    if (ring != m_holderRotationView) {
        LMBasicImageholderView::rotationViewDidResizeTo(ring, factor, inProgress);
        return;
    }
    // The factor too counts from the start of the ring's drag: a width of 0.4 with a factor of 1.5
    // gives 0.6. During a pinch the base stays as magnify() keeps it, so ring and pinch multiply
    // instead of undoing each other.
    if (!m_isScalingHolderRing && !(gesturesInProgress() & magnifyGesture))
        m_newBaseHolderSize = size();
    setSize(m_newBaseHolderSize * factor);
    m_isScalingHolderRing = inProgress;
    updateCrop(CropUpdate::now);
}

// Returns the predicted size, changed where the moved side or corner comes near a snap target.
// Sizes are fractions of the canvas, and the centre given must already be shifted for the
// predicted size. Without a delegate or a catch the prediction comes back unchanged.
QSizeF LMPlaceholderView::snappedResize(unsigned sides, QSizeF predicted, const VXPoint3D &centre)
{
    LMHolderEditingDelegate *snapping = editingDelegate();
    if (!snapping)
        return predicted;
    const QSizeF canvas = canvasSize();
    const double a = canvasRatio();
    const double d = depthFactorOverRatio();
    const Transform3D rotation = rotationTransform();
    const QPointF centre2D(centre.x, centre.y);
    const double w = predicted.width() / 2;
    const double h = predicted.height() / 2;
    const bool horizontalSide = sides & (VXResizeView::Left | VXResizeView::Right);
    const bool verticalSide = sides & (VXResizeView::Top | VXResizeView::Bottom);
    // Exactly one axis means a single side is dragged, and both its ends are tried. With both axes
    // a corner is dragged, which is handled further down.
    if (horizontalSide != verticalSide) {
        QPointF corners[2];
        QPointF direction;
        switch (sides) {
        // Each case names the two ends of the dragged side and the direction outwards from it, so
        // that a positive correction makes the holder larger.
        case VXResizeView::Top: corners[0] = {w, h}; corners[1] = {-w, h}; direction = {0, 0.5}; break;
        case VXResizeView::Bottom: corners[0] = {-w, -h}; corners[1] = {w, -h}; direction = {0, -0.5}; break;
        case VXResizeView::Left: corners[0] = {-w, -h}; corners[1] = {-w, h}; direction = {-0.5, 0}; break;
        default: corners[0] = {w, h}; corners[1] = {w, -h}; direction = {0.5, 0}; break;
        }
        VXPoint3D q[2];
        QPointF projected[2];
        for (int i = 0; i < 2; ++i) {
            q[i] = VXPlanePointTo3D(corners[i], centre2D, centre.z / 2, a, rotation);
            projected[i] = VXProjectPoint(q[i], d, a);
        }
        const LMSnapTarget snap = snapping->closestSnap(projected);
        const VXPoint3D along = VXPlanePointTo3D(direction, {0.5, 0.5}, 0, a, rotation);
        const QPointF c0 = VXUnprojectPoint(q[0], along, snap.target, d, a);
        const QPointF c1 = VXUnprojectPoint(q[1], along, snap.target, d, a);
        // Corrections of five canvas units or more are not taken, measured on the shorter canvas
        // side: on 800 by 500 the limit is the larger of 0.00625 and 0.01, so 0.01.
        const double limit = std::max(5 / canvas.width(), 5 / canvas.height());
        std::optional<double> taken;
        // The first candidate must measure less than the limit; a later one replaces it only if it
        // measures less than the value already taken.
        const auto consider = [&](double candidate, double measure) {
            if (std::abs(measure) < (taken ? std::abs(*taken) : limit))
                taken = candidate;
        };
        if (snap.horizontalIndex != LMSnapTarget::none) {
            consider(c0.x(), c0.x());
            consider(c1.x(), c1.x());
        }
        if (snap.verticalIndex != LMSnapTarget::none) {
            consider(c0.y() / a, c0.y());
            consider(c1.y() / a, c1.y());
        }
        if (!taken)
            return predicted;
        return horizontalSide ? QSizeF(predicted.width() + *taken, predicted.height())
                              : QSizeF(predicted.width(), predicted.height() + *taken);
    }
    // A corner: the image area is measured against the layer as it lies now.
    const QPointF offset(sides & VXResizeView::Left ? -w : w, sides & VXResizeView::Bottom ? -h : h);
    const QPointF corner = VXProjectPoint(VXPlanePointTo3D(offset, centre2D, centre.z / 2, a, rotation), d, a);
    const QPointF points[1] = {corner};
    const LMSnapTarget snap = snapping->closestSnap(points);
    // A single point was offered, so index 0 is the only catch. If neither axis has it, the
    // prediction stands.
    if (snap.horizontalIndex != 0 && snap.verticalIndex != 0)
        return predicted;
    // An axis without a catch keeps the corner's own projection, so the corner moves only along
    // the axis that snapped.
    const QPointF target(snap.horizontalIndex == 0 ? snap.target.x() : corner.x(),
                         snap.verticalIndex == 0 ? snap.target.y() : corner.y());
    // The target is in fractions with y upwards, the layer in canvas units with y downwards:
    // (0.75, 0.25) on 800 by 600 becomes (600, 450).
    const QPointF q = m_imageLayer->convertPointFrom({canvas.width() * target.x(), canvas.height() * (1 - target.y())},
                                                     m_imageLayer->superlayer());
    const QRectF area = imageArea();
    const QSizeF now = size();
    // The layer still has its old size here, so the gap from its edge to the target is added to
    // the present size, not to the predicted one. With the right edge at 300, the target at 340
    // and a canvas 800 wide, the width grows by 0.05.
    const double width = sides & VXResizeView::Left ? now.width() + (area.left() - q.x()) / canvas.width()
                                                    : now.width() + (q.x() - area.right()) / canvas.width();
    const double height = sides & VXResizeView::Bottom ? now.height() + (q.y() - area.bottom()) / canvas.height()
                                                       : now.height() + (area.top() - q.y()) / canvas.height();
    return {width, height};
}

void LMPlaceholderView::resizeViewDidResize(VXResizeView *, unsigned sides, const QSizeF &change, Phase phase)
{
    if (phase == Phase::Dragged) {
        const QSizeF canvas = canvasSize();
        if (canvas.width() <= 0 || canvas.height() <= 0)
            return;
        const QSizeF now = size();
        const VXPoint3D centre{placement().position().x(), placement().position().y(), placement().positionZ()};
        const Transform3D rotation = rotationTransform();
        // The change is added to the size as it is now, so a report carries the step since the
        // last one. The prediction stays between a hundredth of the canvas and the whole of it, so
        // a side pulled past its opposite cannot turn the size negative.
        const QSizeF predicted(std::clamp(now.width() + change.width() / canvas.width(), 0.01, 1.0),
                               std::clamp(now.height() + change.height() / canvas.height(), 0.01, 1.0));
        const bool free = LMModifierKeys::snapsOff(lastModifiers());
        const QSizeF wanted = free ? predicted : snappedResize(sides, predicted, adaptPosition(centre, change, sides, rotation));
        const bool widthMoves = sides & (VXResizeView::Left | VXResizeView::Right);
        const bool heightMoves = sides & (VXResizeView::Top | VXResizeView::Bottom);
        setSize({widthMoves ? wanted.width() : now.width(), heightMoves ? wanted.height() : now.height()});
        // The size is read back because setSize() may settle on another than the one asked for.
        // The centre has to follow the real change, or the opposite side would creep.
        QSizeF real(canvas.width() * (size().width() - now.width()), canvas.height() * (size().height() - now.height()));
        if (placement().proportional())
            real.setHeight(real.height() / 2);
        const VXPoint3D moved = adaptPosition(centre, real, sides, rotation);
        setPosition({moved.x, moved.y});
        // Resizing a turned holder moves its centre in depth as well, so the depth is kept within
        // what can be shown for the new size.
        setPositionZ(depthShown(moved.z));
        if (LMHolderEditingDelegate *snapping = editingDelegate()) {
            if (free)
                snapping->doneSnapping();
            else
                snapping->showSnaps(snapPointsForCenter(placement().position()));
        }
    } else if (phase == Phase::Released) {
        // The last drag step has already set the size; the release only takes the snap lines away.
        if (LMHolderEditingDelegate *snapping = editingDelegate())
            snapping->doneSnapping();
    }
    updateCrop(CropUpdate::now);
    updateLayoutInstantly(true);
}

// --- Keys and gestures ---

void LMPlaceholderView::nudgeHolder(QPointF pixels)
{
    // Turns a step in canvas units into fractions: 10 on a canvas 800 wide moves the holder by
    // 0.0125. Positive y moves it up. An axis without movement is not written at all.
    const QSizeF canvas = canvasSize();
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return;
    if (pixels.x() != 0)
        setPositionX(placement().position().x() + pixels.x() / canvas.width());
    if (pixels.y() != 0)
        setPositionY(placement().position().y() + pixels.y() / canvas.height());
}

void LMPlaceholderView::installHolderKeyCommands()
{
    for (const LMNudgeCommands::Nudge &nudge : LMNudgeCommands::table) {
        const QPointF points = nudge.points;
        // The step is captured by value because the handler outlives the loop. Whether picture or
        // holder moves is decided when the key is pressed, not here.
        setCommandHandler(QString::fromLatin1(nudge.command), [this, points](QObject *) {
            if (contentEditing())
                nudgeImage(points);
            else
                nudgeHolder(points);
        });
    }
    setCommandHandler(QStringLiteral("insertNewline:"), [this](QObject *) { setContentEditing(!contentEditing()); });
    // The holder's "Edit" button.
    setCommandHandler(QStringLiteral("toggleContentEditing:"), [this](QObject *) { setContentEditing(!contentEditing()); });
    // Leaving goes in two steps: the first call ends content editing, the next one deactivates the
    // holder.
    setCommandHandler(QStringLiteral("cancelOperation:"), [this](QObject *) {
        if (contentEditing()) {
            setContentEditing(false);
            return;
        }
        // The keyboard goes back to the canvas, where the arrows choose a holder again.
        const QPointer<LMCanvasView> canvas(m_canvas);
        // Canvas and focus are noted before the deactivation, which may change either. The canvas
        // gets the keyboard only if this holder had it, so focus is not taken from elsewhere.
        const bool hadKeyboard = hasFocus();
        setIsActive(false);
        if (hadKeyboard && canvas)
            canvas->setFocus(Qt::OtherFocusReason);
    });
    const auto copyHolder = [this] {
        if (LMHolderEditingDelegate *copying = editingDelegate())
            copying->copyPlaceholder(this);
    };
    const auto deleteHolder = [this] {
        if (LMHolderOwner *owner = theme())
            owner->deleteHolder(this);
    };
    setCommandHandler(QStringLiteral("copy:"), [copyHolder](QObject *) { copyHolder(); });
    setCommandHandler(QStringLiteral("delete:"), [deleteHolder](QObject *) { deleteHolder(); });
    setCommandHandler(QStringLiteral("cut:"), [copyHolder, deleteHolder](QObject *) {
        // The copy has to come first, since nothing may be left to copy after the deletion.
        copyHolder();
        deleteHolder();
    });
}

void LMPlaceholderView::magnify(const Event &event)
{
    if (!isEditable())
        return;
    if (isActive() && contentEditing()) {
        LMBasicImageholderView::magnify(event);
        return;
    }
    if (!(gesturesInProgress() & magnifyGesture)) {
        addGesture(magnifyGesture);
        // Ring and pinch share this base size, so it is not taken again while the ring is scaling.
        if (!m_isScalingHolderRing)
            m_newBaseHolderSize = size();
    }
    // Each event brings a further part, multiplied onto the base: two events of 0.1 take 0.4 to
    // 0.44 and then 0.484. The sum is kept apart from size(), so a limit applied by setSize() does
    // not lose the gesture's progress.
    m_newBaseHolderSize *= 1 + event.magnification;
    setSize(m_newBaseHolderSize);
    updateCrop(CropUpdate::now);
}

void LMPlaceholderView::rotate(const Event &event)
{
    if (!isEditable())
        return;
    if (isActive() && contentEditing()) {
        LMBasicImageholderView::rotate(event);
        return;
    }
    if (!(gesturesInProgress() & rotateGesture)) {
        addGesture(rotateGesture);
        m_gestureRotation = rotationZ();
    }
    // The raw angle is gathered here and stepped only on its way to the holder. Were the stepped
    // angle gathered instead, small turns would be rounded away and the holder might never reach
    // the next step.
    m_gestureRotation += event.rotation;
    setRotationZ(LMModifierKeys::steppedRotation(m_gestureRotation, event.modifierFlags));
}

// --- Hover and forwarding ---

void LMPlaceholderView::showDropZone(bool show)
{
    if (show == showsDropZone())
        return;
    LMDropView *badge = LMDropView::sharedDropView();
    // One badge serves all holders, so its parent tells who has it. This is read before the base
    // class's call, which may change it, and a holder that no longer has the badge must not take
    // it from another.
    const bool wasHere = badge->parentWidget() == this;
    LMBasicImageholderView::showDropZone(show);
    updateForwardSuperview();
    if (show) {
        badge->setIsRemoteControlled(true);
        // Drawn only through its layer inside the image layer; as a widget it stays out of sight.
        badge->hide();
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        withoutAnimations([&] {
            // The button's layer goes into the badge's and that into the image layer, so the badge
            // turns with the holder.
            badge->layer().addSublayer(badge->button()->layerPointer());
            m_imageLayer->addSublayer(badge->layerPointer());
        });
        placeDropBadge();
        badge->setContainerLayer(m_imageLayer);
    } else if (wasHere) {
        // Undoes each step of showing, so that the shared badge can serve as an ordinary widget or
        // in another holder.
        badge->setIsRemoteControlled(false);
        badge->setContainerLayer(nullptr);
        withoutAnimations([&] {
            badge->button()->layer().removeFromSuperlayer();
            badge->layer().removeFromSuperlayer();
        });
        badge->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // A Qt parent deletes its children; without this the shared badge would go with the
        // holder.
        badge->setParent(nullptr);
    }
}

void LMPlaceholderView::placeDropBadge()
{
    // The badge is drawn inside the image layer: it takes the layer's size, not the view's.
    LMDropView *badge = LMDropView::sharedDropView();
    if (badge->parentWidget() != this)
        return;
    badge->setFrame(QRectF(QPointF(), m_imageLayer->bounds().size()));
    withoutAnimations([&] {
        badge->layer().setFrame(badge->bounds());
        badge->button()->layer().setFrame(QRectF(badge->button()->geometry()));
    });
}

// The drop badge comes before the handles, and an inactive holder without a badge forwards
// nothing. If the target stays the same, a press in progress keeps its control; if it changes, the
// remembered controls belong to the old target and are dropped.
void LMPlaceholderView::updateForwardSuperview()
{
    QWidget *forward = showsDropZone() ? static_cast<QWidget *>(LMDropView::sharedDropView())
        : isActive()                   ? static_cast<QWidget *>(m_containerView.data())
                                       : nullptr;
    if (forward == m_forwardSuperview)
        return;
    m_forwardSuperview = forward;
    m_forwardControl = nullptr;
    m_hittedControl = nullptr;
}

// Finds the inner control under a canvas point by taking the point back into the flat plane of the
// container or badge, where the ordinary widget geometry holds.
QWidget *LMPlaceholderView::controlAt(QPointF pointInCanvas) const
{
    auto *forward = qobject_cast<platform::appkit::View *>(m_forwardSuperview.data());
    if (!forward || forward->layer().isHidden() || !m_imageLayer->superlayer())
        return nullptr;
    const QPointF q = forward->layer().convertPointFrom(pointInCanvas, m_imageLayer->superlayer());
    // For a plane seen edge-on the conversion may have no finite result, and such a point hits
    // nothing.
    if (!std::isfinite(q.x()) || !std::isfinite(q.y()) || !forward->bounds().contains(q))
        return nullptr;
    // The topmost visible control whose own test takes the point.
    const QObjectList &children = forward->children();
    // Qt keeps children from the lowest to the topmost, so the search runs backwards. If a
    // control's own test refuses the point, the sibling below gets its chance.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        // isHidden() tells whether the child itself was hidden. The container stays hidden as a
        // widget, so isVisible() would be false for every control in it.
        if (!child || child->isHidden() || !child->geometry().contains(q.toPoint()))
            continue;
        auto *view = qobject_cast<platform::appkit::View *>(child);
        if (!view)
            return child;
        if (QWidget *hit = view->hitTest(q - QPointF(child->pos())))
            return hit == forward ? nullptr : hit;
    }
    return nullptr;
}

// Copies the event with a new type, the mark and positions in the flat container, since the
// controls know nothing of the turn. With no target or no superlayer the positions stay as they
// came.
Event LMPlaceholderView::remade(const Event &event, QWidget *target, Event::Type type) const
{
    Event made = event;
    made.type = type;
    made.trackingName = forwardedMark;
    auto *forward = qobject_cast<platform::appkit::View *>(m_forwardSuperview.data());
    if (forward && m_imageLayer->superlayer()) {
        const QPointF q = asAtPress(forward->layer().convertPointFrom(canvasPoint(event), m_imageLayer->superlayer()), *forward);
        made.locationInWindow = forward->mapTo(forward->window(), q);
        made.locationInView = target->mapFrom(forward, q);
    }
    if (!isMouseType(type))
        made.clickCount = 0;
    return made;
}

QPointF LMPlaceholderView::asAtPress(QPointF point, const QWidget &forward) const
{
    // The holder's ring turns with the holder: during its drag the pointer is measured in the
    // container as it lay at the press, or each step would feed its turn back into the next.
    if (!isMouseDown() || !m_forwardControl || m_forwardControl != m_holderRotationView)
        return point;
    // Turns the point about the container's centre by what the holder has turned since the press:
    // after 90 degrees an offset of (10, 0) becomes (0, -10).
    const double turn = (rotationZ() - m_pressRotationZ) * std::numbers::pi / 180;
    const QPointF centre = QRectF(forward.rect()).center();
    const QPointF d = point - centre;
    return centre + QPointF(d.x() * std::cos(turn) + d.y() * std::sin(turn), -d.x() * std::sin(turn) + d.y() * std::cos(turn));
}

void LMPlaceholderView::forwardMouseEvent(const Event &event, QWidget *target, Event::Type type)
{
    if (isMadeHere(event) || !target)
        return;
    // The handles' reports carry no modifier keys, so rotationViewDidRotateTo() and
    // resizeViewDidResize() read them from here. They must be set before the event is delivered.
    setLastModifiers(event.modifierFlags);
    const Event made = remade(event, target, type);
    if (deliver<VXResizeView>(target, made) || deliver<VXRotationView>(target, made))
        return;
    // Plain controls take the platform's own press and release.
    const QEvent::Type qtType = type == Event::Type::MouseDown ? QEvent::MouseButtonPress
        : type == Event::Type::MouseUp                      ? QEvent::MouseButtonRelease
        : type == Event::Type::MouseDragged                 ? QEvent::MouseMove
                                                            : QEvent::None;
    // Plain controls get no hover events: moving, entering and leaving have no counterpart here.
    if (qtType == QEvent::None)
        return;
    // By Qt's rule the buttons still held no longer include the one just released, so a release
    // reports none.
    QMouseEvent mouse(qtType, made.locationInView, target->mapToGlobal(made.locationInView), made.button,
                      type == Event::Type::MouseUp ? Qt::NoButton : Qt::MouseButtons(made.button), made.modifierFlags);
    QCoreApplication::sendEvent(target, &mouse);
}

void LMPlaceholderView::updateMouseHoverEvent(const Event &event, QWidget *view)
{
    if (!view && !m_lastHitView)
        return;
    // The pointer is still over the same control, so it gets a move, without a new exit and entry.
    if (view == m_lastHitView) {
        forwardMouseEvent(event, view, Event::Type::MouseMoved);
        return;
    }
    QWidget *old = m_lastHitView;
    m_lastHitView = nullptr;
    if (view) {
        // Hover goes only to views that have this property. One that has it set to false is logged
        // but still gets the events; one without it is treated as if no control were there.
        const QVariant remote = view->property("isRemoteControlled");
        if (remote.isValid()) {
            if (!remote.toBool())
                platform::foundation::Log::warning(QStringLiteral("View is not set for 3D hovering %1").arg(view->objectName()));
            m_lastHitView = view;
        }
    }
    // The old control hears of the exit before the new one hears of the entry, so two are not
    // highlighted at once.
    if (old)
        forwardMouseEvent(event, old, Event::Type::MouseExited);
    if (m_lastHitView)
        forwardMouseEvent(event, m_lastHitView, Event::Type::MouseEntered);
}

void LMPlaceholderView::mouseMoved(const Event &event)
{
    if (isMadeHere(event))
        return;
    // The hit test must name this very holder, so one that is covered at this point does not count
    // as hovered.
    const bool over = holderHitTest(canvasPoint(event)) == this;
    setMouseInside(over);
    if (showsLock() && !over)
        restartLockHint(lockHintLeftDuration);
    if (m_forwardSuperview)
        updateMouseHoverEvent(event, m_hittedControl);
}

void LMPlaceholderView::mouseEntered(const Event &event)
{
    // The pointer may enter right over a control, so an entry is handled as a move and the control
    // is reached at once.
    mouseMoved(event);
}

void LMPlaceholderView::mouseExited(const Event &event)
{
    if (isMadeHere(event))
        return;
    // With no view given, the control hovered last gets its exit; it would otherwise stay
    // highlighted after the pointer has left the holder.
    updateMouseHoverEvent(event, nullptr);
    setMouseInside(false);
    if (showsLock())
        restartLockHint(lockHintLeftDuration);
}
