// The holder as the person works on it: activation, hover, the lock hint, and moving, zooming and
// turning the image by mouse, trackpad, ring and keys.
#include "application/holders/LMBasicImageholderView.h"

#include "application/package/LMImageLocator.h"
#include "application/editing/LMModifierKeys.h"
#include "application/editing/LMNudgeCommands.h"

#include "library/foundation/GestureUndoRegistration.h"
#include "library/interface/VXCursorStack.h"
#include "library/interface/VXHintController.h"
#include "library/resources/LocalizedText.h"
#include "library/controls/VXLineView.h"
#include "library/controls/VXRotationView.h"
#include "library/panels/VXSingleButtonPanel.h"
#include "platform/animation/Layer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/CursorStack.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QThread>

using platform::appkit::Event;
using platform::foundation::Timer;

namespace {

// Posted both when a holder becomes active and when it stops. The holder travels under the key
// below only in the first case, which is how an observer tells the two apart.
const QString selectionChanged = QStringLiteral("IVChanged");
const QString selectedObjectKey = QStringLiteral("IVObject");
const QColor focusShadowColour = QColor::fromRgbF(0.4666666666666667, 0.6705882352941176, 0.8509803921568627);

}  // namespace

// The holder's own address serves as the key for its cursor and hint, so what it pushed can be
// removed by the same key. The cast drops const because the variant holds a plain QObject pointer.
QVariant LMBasicImageholderView::ownerKey() const
{
    return QVariant::fromValue(static_cast<QObject *>(const_cast<LMBasicImageholderView *>(this)));
}

// --- Activation ---

void LMBasicImageholderView::setIsActive(bool active)
{
    // Setting the same state again ends here, so the notification is not repeated and no second
    // key monitor is set up. A call from another thread is ignored, as widgets may be touched only
    // in their own.
    if (active == m_isActive || QThread::currentThread() != thread())
        return;
    m_isActive = active;
    // The selected holder is where Tab comes to on the canvas, and where arrows nudge it.
    setFocusPolicy(active && isEditable() ? Qt::StrongFocus : Qt::NoFocus);
    setContentEditing(active);
    platform::appkit::View *container = editingContainer();
    platform::foundation::NotificationCenter &center = platform::foundation::NotificationCenter::defaultCenter();
    if (active) {
        center.post(selectionChanged, m_themeObject.data(), {{selectedObjectKey, QVariant::fromValue(static_cast<QObject *>(this))}});
        if (container) {
            container->setParent(this);
            // Below the holder's other children, so the container does not cover them.
            container->lower();
            container->layer().setHidden(false);
            container->layer().setShadowColor(focusShadowColour);
            container->layer().setShadowRadius(2.0);
        } else {
            platform::foundation::Log::warning(QStringLiteral("nil containerView "));
        }
        // Ctrl, Alt and Meta together hide the controls, so the picture can be judged alone.
        QPointer<LMBasicImageholderView> self(this);
        // The monitor lives as long as this member holds it, and the weak pointer covers a holder
        // that is gone when a key arrives. Only key events are asked for, which makes the cast to
        // QKeyEvent below valid.
        m_hideContainerMonitor = platform::appkit::EventMonitor::addLocalMonitor(
            {QEvent::KeyPress, QEvent::KeyRelease}, [self](QEvent *event) {
                platform::appkit::View *shown = self ? self->editingContainer() : nullptr;
                if (!shown)
                    return;
                const bool hide = LMModifierKeys::hidesControls(LMModifierKeys::modifiersAfter(*static_cast<QKeyEvent *>(event)));
                platform::animation::Transaction::flush();
                shown->layer().setOpacity(hide ? 0.0 : 1.0);
            });
    } else {
        // Changing the focus policy does not take the focus from a widget that already has it, so
        // it is given up here.
        if (hasFocus())
            clearFocus();
        center.post(selectionChanged, m_themeObject.data());
        m_hideContainerMonitor.reset();
        if (catalogDelegateIsThis())
            imageCatalogDidClose();
        doneSnapping();
        if (container) {
            // The holder may be left while Ctrl, Alt and Meta still hide the controls. With the
            // monitor gone nothing else would bring the opacity back, and the container would be
            // invisible at its next use.
            container->layer().setOpacity(1.0);
            container->layer().setHidden(true);
        }
    }
    // Last, because both read the new m_isActive and the focus as it now stands.
    updateFocusRing();
    updateHintNCursor();
}

// A text panel as the active window takes the ring away even while the holder has the focus. It is
// recognised by its class name, so this file needs no knowledge of the class.
bool LMBasicImageholderView::hasFocusRing() const
{
    QWidget *key = QApplication::activeWindow();
    const bool textPanelKey = key && key->inherits("VXTextPanel");
    return m_isActive && hasFocus() && !textPanelKey;
}

// The rotation ring's highlight and the container's shadow follow one answer, so they cannot
// disagree.
void LMBasicImageholderView::updateFocusRing()
{
    const bool focused = hasFocusRing();
    if (VXRotationView *ring = imageRotationView())
        ring->setHighlighted(focused);
    if (platform::appkit::View *container = editingContainer()) {
        platform::animation::Transaction::begin();
        container->layer().setShadowOpacity(focused ? 1.0 : 0.0);
        platform::animation::Transaction::commit();
    }
}

void LMBasicImageholderView::focusInEvent(QFocusEvent *event)
{
    View::focusInEvent(event);
    updateFocusRing();
    // The click that gave the focus changes nothing else.
    QPointer<LMBasicImageholderView> self(this);
    // The delay of zero puts this behind the running event. The press that gives the focus also
    // runs beginPress, which clears the flag; set at once, it would be lost. mouseUp then finds it
    // raised and clears it instead of toggling the holder.
    Timer::schedule(0, false, [self](Timer &) {
        if (self)
            self->m_justSwitchedToFirstResponder = true;
    }, this);
}

void LMBasicImageholderView::focusOutEvent(QFocusEvent *event)
{
    View::focusOutEvent(event);
    QPointer<LMBasicImageholderView> self(this);
    // Asked after the running event, when the new focus and the active window are settled.
    Timer::schedule(0, false, [self](Timer &) {
        if (self)
            self->updateFocusRing();
    }, this);
}

// --- Hover ---

void LMBasicImageholderView::setMouseInside(bool inside)
{
    // A holder that cannot be edited never counts as hovered, so it gets neither the hand cursor
    // nor the hint.
    const bool value = inside && isEditable();
    if (value == m_mouseInside)
        return;
    m_mouseInside = value;
    updateHintNCursor();
}

void LMBasicImageholderView::mouseEntered(const Event &)
{
    setMouseInside(true);
}

void LMBasicImageholderView::mouseExited(const Event &)
{
    setMouseInside(false);
    // Leaving the holder starts the running countdown anew with its own duration; it does not
    // bring up a hint that has already ended.
    if (lockHintRunning())
        restartLockHint(lockHintLeftDuration);
}

void LMBasicImageholderView::updateTrackingAreas()
{
    View::updateTrackingAreas();
    using platform::appkit::TrackingArea;
    // Removed by name before the new one is added; otherwise every update would leave another area
    // behind.
    removeTrackingArea(hoverAreaName);
    // Where the pointer is now decides the area's start, and the hover is told at once.
    const QPointF pointer = mapFromGlobal(QCursor::pos().toPointF());
    const bool inside = isVisible() && bounds().contains(pointer);
    TrackingArea area;
    area.rect = bounds();
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::ActiveInKeyWindow;
    // A holder resized under a press keeps the hover it has: the area starts from it, and the
    // next move reports any difference.
    if (m_mouseDown ? m_mouseInside : inside)
        area.options |= TrackingArea::AssumeInside;
    area.name = hoverAreaName;
    addTrackingArea(area);
    // During a press the hover must not change, so no event is made up for it.
    if (m_mouseDown)
        return;
    Event event;
    // Resizing can bring the holder under a resting pointer or take it away. This made-up event
    // passes through the same methods as a real one, so cursor and hint follow without a move of
    // the mouse.
    event.type = inside ? Event::Type::MouseEntered : Event::Type::MouseExited;
    event.locationInView = pointer;
    event.locationInWindow = mapTo(window(), pointer);
    event.modifierFlags = QApplication::keyboardModifiers();
    event.trackingName = hoverAreaName;
    if (inside)
        mouseEntered(event);
    else
        mouseExited(event);
}

// Cursor and hint need both the pointer inside and an active holder. Losing either condition takes
// both away, so this has to run after each change of m_mouseInside or m_isActive.
void LMBasicImageholderView::updateHintNCursor()
{
    QWidget *shownIn = window();
    if (m_mouseInside && m_isActive) {
        VXCursorStack::pushCursor(platform::appkit::CursorStack::systemCursor(platform::appkit::CursorStack::SystemCursor::OpenHand),
                                  ownerKey(), shownIn);
        VXHintController::sendHint(hintForName(QStringLiteral("PlaceholderSelHover")), ownerKey(), shownIn);
    } else {
        VXHintController::removeHintForKey(ownerKey(), shownIn);
        VXCursorStack::popCursorForKey(ownerKey(), shownIn);
    }
}

// --- Lock hint ---

bool LMBasicImageholderView::lockHintRunning() const
{
    return m_hideProtectionTimer && m_hideProtectionTimer->isValid();
}

// The time counts from now: the old countdown is stopped, and what was left of it is lost.
void LMBasicImageholderView::restartLockHint(double seconds)
{
    if (m_hideProtectionTimer)
        m_hideProtectionTimer->invalidate();
    m_hideProtectionTimer = Timer::schedule(seconds, false, [this](Timer &) { hideProtection(); }, this);
}

void LMBasicImageholderView::setShowsLock(bool shows)
{
    m_showsLock = shows;
    // Clicking a locked holder again while the hint is up neither opens it anew nor prolongs it.
    // For false there is nothing more to do here, since hideProtection closes the panel.
    if (!shows || lockHintRunning())
        return;
    QWidget *shownIn = window();
    const QPoint at = shownIn->mapFromGlobal(QCursor::pos()) + lockHintOffset;
    VXSingleButtonPanel::sharedPanel().showOver(shownIn, at, this, QVXExtension::localized(QStringLiteral("UnlockMessage")),
                                                QVXExtension::localized(QStringLiteral("Unlock")));
    restartLockHint(lockHintDuration);
}

// The countdown, a panel that closed and a click on its button all end the hint here. The timer
// goes first, so lockHintRunning is false by the time the rest runs.
void LMBasicImageholderView::hideProtection()
{
    if (m_hideProtectionTimer) {
        m_hideProtectionTimer->invalidate();
        m_hideProtectionTimer.reset();
    }
    setShowsLock(false);
    setNeedsDisplay();
    VXSingleButtonPanel::sharedPanel().hideForDelegate(this);
}

void LMBasicImageholderView::panelDidHide(VXSingleButtonPanel *)
{
    hideProtection();
}

// The protection is lifted before the holder is activated, because setIsActive asks isEditable
// when it decides whether the holder may take the focus.
void LMBasicImageholderView::panelWasClicked(VXSingleButtonPanel *)
{
    hideProtection();
    setIsProtected(false);
    setIsActive(true);
}

// Entering or leaving the panel restarts the countdown, each with its own duration.
void LMBasicImageholderView::panelChangedHovered(VXSingleButtonPanel *, bool hovered)
{
    restartLockHint(hovered ? lockHintHoveredDuration : lockHintLeftDuration);
}

// --- Mouse ---

void LMBasicImageholderView::beginPress(const Event &event)
{
    m_justSwitchedToFirstResponder = false;
    m_mouseDown = true;
    m_lastModifiers = event.modifierFlags;
    // Kept in window coordinates, because the holder itself may move under the press and would
    // carry its own coordinates along.
    m_pressLocation = event.locationInWindow;
    m_pressMoved = false;
    // Settled once for the whole press: dragging and release go by this answer, not by what
    // isEditable says later.
    m_isEditing = isEditable();
}

void LMBasicImageholderView::mouseDown(const Event &event)
{
    beginPress(event);
    showDropZone(false);
    // The drag is always measured from these starting values. Adding up single moves would make
    // the picture stick, since each snap would swallow the small step after it.
    m_startLocation = event.locationInWindow;
    m_orgPoint = imagePosition();
    m_orgImageArea = imageArea();
    if (!m_isEditing) {
        setShowsLock(true);
        setNeedsDisplay();
    }
}

void LMBasicImageholderView::dragImageBy(QPointF delta, Qt::KeyboardModifiers modifiers)
{
    // An empty area has no size to measure the drag against, and the division below would fail.
    const QSizeF area = m_orgImageArea.size();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Points become parts of the image area, and y is turned round because it grows downwards in
    // the window but upwards in the position. With an area of 400 by 200, a drag of (40, 20) takes
    // (0.5, 0.5) to (0.6, 0.4).
    const QPointF position = m_orgPoint + QPointF(delta.x() / area.width(), -delta.y() / area.height());
    const bool snaps = !LMModifierKeys::snapsOff(modifiers);
    setImagePosition(snaps ? snapImageCenter(position) : position);
    showSnaps(snaps);
}

void LMBasicImageholderView::mouseDragged(const Event &event)
{
    // Noted even when the image does not follow, because mouseUp needs to know whether the press
    // moved and the image ring reads the last modifiers.
    noteDrag(event);
    if (m_isEditing && m_isActive)
        dragImageBy(event.locationInWindow - m_startLocation, event.modifierFlags);
}

void LMBasicImageholderView::noteDrag(const Event &event)
{
    m_lastModifiers = event.modifierFlags;
    // With a drag distance of 10, more than 5 points count as movement. The flag is not taken back
    // within a press, so returning to the start does not turn a drag into a click.
    if (QLineF(event.locationInWindow, m_pressLocation).length() > QApplication::startDragDistance() / 2.0)
        m_pressMoved = true;
}

void LMBasicImageholderView::mouseUp(const Event &event)
{
    m_mouseDown = false;
    doneSnapping();
    // A press that moved the holder or its picture is a drag, not a click.
    if (m_isEditing && event.clickCount <= 1 && !m_pressMoved) {
        // A click that has just brought the focus is used up by that. Any other click on an
        // editable holder switches it between active and inactive.
        if (m_justSwitchedToFirstResponder) {
            m_justSwitchedToFirstResponder = false;
        } else if (!m_isActive) {
            activateByClick();
        } else {
            setIsActive(false);
        }
    } else if (event.clickCount == 2 && !m_pressMoved) {
        doubleClicked(event);
    }
    // Cleared last, because doubleClicked still asks whether the press was an editing one.
    m_isEditing = false;
}

void LMBasicImageholderView::activateByClick()
{
    // The keyboard first, so that a panel the holder opens for its editing (a text's) takes it on
    // from the holder.
    setFocus(Qt::MouseFocusReason);
    setIsActive(true);
}

void LMBasicImageholderView::doubleClicked(const Event &event)
{
    // A click between a text's letters reaches what lies behind it, but a double click there is
    // meant for the text: it takes the text for editing instead of replacing a picture behind.
    if (LMBasicImageholderView *text = textMeantByDoubleClick(event)) {
        // A text that is already active or cannot be edited is left as it is, and the picture
        // behind is not replaced either.
        if (!text->isActive() && text->isEditable())
            text->activateByClick();
    } else if (m_isEditing && !m_forbidImageReplacement) {
        askForNewImage();
    }
}

void LMBasicImageholderView::askForNewImage()
{
    // The first click of a double click may have just switched an active holder off, so it is
    // switched on again before a picture is chosen.
    if (!m_isActive)
        setIsActive(true);
    // The application's own pictures come from the catalogue, the person's from the open panel.
    if (m_model->imageLocation() == LMImageLocator::background)
        presentImageCatalog(0);
    else if (m_model->imageLocation() == LMImageLocator::object)
        presentImageCatalog(1);
    else
        showOpenDialog();
}

// --- Gestures and the image ring ---

void LMBasicImageholderView::addGesture(Gesture gesture)
{
    // Zooming and turning are separate bits, so both can run at once and the second does not end
    // the first.
    m_gestures |= gesture;
    setGestureRunning(m_gestures != 0);
}

// Guides appear only for a snapped scale, and without the centre lines, since zooming does not aim
// at the centre.
void LMBasicImageholderView::applyImageScale(double scale, Qt::KeyboardModifiers modifiers)
{
    if (LMModifierKeys::snapsOff(modifiers)) {
        setImageScale(scale);
    } else {
        setImageScale(snapImageScale(scale));
        showSnaps(false);
    }
}

void LMBasicImageholderView::magnify(const Event &event)
{
    if (!m_isActive)
        return;
    // The first event of a gesture takes the present scale as its base, unless a drag on the ring
    // is already working from one.
    if (!(m_gestures & magnifyGesture)) {
        addGesture(magnifyGesture);
        if (!m_isScalingImageRing)
            m_newBaseImageScale = imageScale();
    }
    // The base grows without snapping: two steps of 0.1 take 1.0 to 1.1 and then 1.21. Had it
    // started from the snapped scale each time, small steps would never get away from a snap.
    m_newBaseImageScale *= 1 + event.magnification;
    applyImageScale(m_newBaseImageScale, event.modifierFlags);
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::rotate(const Event &event)
{
    if (!m_isActive)
        return;
    if (!(m_gestures & rotateGesture)) {
        addGesture(rotateGesture);
        if (!m_isRotatingImageRing)
            m_newBaseImageRotation = imageRotation();
    }
    // The base gathers the raw angle, and only the angle applied is stepped, so that small turns
    // add up until they reach the next step.
    m_newBaseImageRotation += event.rotation;
    setImageRotation(LMModifierKeys::steppedRotation(m_newBaseImageRotation, event.modifierFlags));
    updateCrop(CropUpdate::now);
}

void LMBasicImageholderView::endGesture()
{
    doneSnapping();
    // Both gestures end together, whichever of them the event belonged to. The next event of
    // either takes a new base.
    m_gestures = 0;
    setGestureRunning(false);
    QVXExtension::gestureEndedFor(this);
}

void LMBasicImageholderView::rotationViewDidRotateTo(VXRotationView *, double degrees, bool inProgress)
{
    // The ring reports its whole turn since the drag began, so the base is taken once: from 30,
    // reports of 10 and then 15 give 40 and 45. A trackpad turn still under way keeps its own
    // base.
    if (!m_isRotatingImageRing && !(m_gestures & rotateGesture))
        m_newBaseImageRotation = imageRotation();
    setImageRotation(LMModifierKeys::steppedRotation(m_newBaseImageRotation + degrees, m_lastModifiers));
    // Set after the rotation, so the last report still uses the old base and the next drag takes a
    // new one.
    m_isRotatingImageRing = inProgress;
}

void LMBasicImageholderView::rotationViewDidResizeTo(VXRotationView *, double factor, bool inProgress)
{
    if (!m_isScalingImageRing && !(m_gestures & magnifyGesture))
        m_newBaseImageScale = imageScale();
    // The factor also counts from the start of the drag: a base of 0.5 and a factor of 1.2 give
    // 0.6. The ring hands over no event, so the modifiers are those of the last press or drag.
    applyImageScale(m_newBaseImageScale * factor, m_lastModifiers);
    m_isScalingImageRing = inProgress;
    if (!inProgress)
        doneSnapping();
}

// --- Keys ---

void LMBasicImageholderView::nudgeImage(QPointF points)
{
    // An area without width or height would make the steps below a division by zero.
    const QSizeF area = imageArea().size();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    // Only an axis that moves is set. One point on an area 400 wide adds 0.0025. Unlike in
    // dragImageBy, y is not turned round, so a positive step raises the position.
    if (points.x() != 0)
        setImagePosX(imagePosX() + points.x() / area.width());
    if (points.y() != 0)
        setImagePosY(imagePosY() + points.y() / area.height());
}

// --- Guides ---

void LMBasicImageholderView::showSnaps(bool includeCentre)
{
    // One guide view is shared by all holders; its old lines go first, so that those of another
    // holder or an earlier position do not remain.
    VXLineView *guides = VXLineView::sharedLineSnapView();
    guides->removeAllLines();
    platform::appkit::View *container = editingContainer();
    // Moved only when it sits elsewhere, so a drag does not attach it anew at each step. Its layer
    // is added by hand, and doneSnapping takes it out by hand.
    if (container && guides->parentWidget() != container) {
        const double margin = guideMargin();
        const QRectF inside = container->bounds().adjusted(margin, margin, -margin, -margin);
        guides->setParent(container);
        guides->setFrame(inside);
        guides->show();
        container->layer().addSublayer(guides->layerPointer());
        guides->layer().setFrame(inside);
    }
    const QSizeF area = imageArea().size();
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const LMHolderGeometry::Snap snap = snapAt(imagePosition(), imageScale());
    // A guide appears when the distance is below one point of the area's width, 0.0025 for a width
    // of 400.
    const double point = 1 / area.width();
    const double ratio = area.width() / area.height();
    // The first entry is the centre, which is skipped when the caller does not want it.
    for (std::size_t i = includeCentre ? 0 : 1; i < snap.distances.size(); ++i) {
        const QPointF target = snap.targets[i];
        if (std::abs(snap.distances[i].x()) < point)
            guides->addLine(VXLine::lineFrom({target.x(), 0}, {target.x(), 1}));
        if (std::abs(snap.distances[i].y()) < point) {
            // Stretches y about the middle by the area's proportions. With an area of 400 by 200,
            // a target of 0.75 becomes 2 * 0.25 + 0.5 = 1, while 0.5 stays 0.5.
            const double y = ratio * (target.y() - 0.5) + 0.5;
            guides->addLine(VXLine::lineFrom({0, y}, {1, y}));
        }
    }
}

void LMBasicImageholderView::doneSnapping()
{
    VXLineView *guides = VXLineView::sharedLineSnapView();
    platform::appkit::View *container = editingContainer();
    // The shared guides may be in another holder's container by now, and those must stay.
    if (!container || guides->parentWidget() != container)
        return;
    guides->removeAllLines();
    guides->layer().removeFromSuperlayer();
    guides->setParent(nullptr);
}

bool LMBasicImageholderView::endsGesture(QEvent *event)
{
    // The event's type is checked first, since the cast is valid for native gestures alone. For
    // any other event false lets event() carry on as usual.
    if (event->type() != QEvent::NativeGesture
        || static_cast<QNativeGestureEvent *>(event)->gestureType() != Qt::EndNativeGesture)
        return false;
    endGesture();
    return true;
}

void LMBasicImageholderView::installImageKeyCommands()
{
    for (const LMNudgeCommands::Nudge &nudge : LMNudgeCommands::table) {
        // Copied, so that the handler, which runs much later, holds its own step and no reference
        // into the loop.
        const QPointF points = nudge.points;
        setCommandHandler(QString::fromLatin1(nudge.command), [this, points](QObject *) { nudgeImage(points); });
    }
}
