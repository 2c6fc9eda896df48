/*
 * Draws child views through one shared perspective layer and hands pointer input back to them.
 * Adoption in addSubview moves a view's layer under that layer, turns off its own mouse input and
 * filters its paint and geometry events. A press picks m_forwardView by converting the point
 * through the layer tree, and drags, releases and wheel turns use that widget; hovering is
 * recorded apart, in m_lastHitView. m_activeForwarding is set while a mouse, enter or leave event
 * is sent, so one that comes back here goes to the base class.
 */
#include "library/effects/VX3DView.h"

#include "library/views/VX3DLayer.h"
#include "platform/animation/Transform3D.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <mutex>

using platform::appkit::Event;
using platform::appkit::View;

namespace {

const QString activeNotification = QStringLiteral("3DViewActive");

}  // namespace

VX3DView::VX3DView(QWidget *parent)
    : View(parent)
{
    auto layer3D = std::make_shared<VX3DLayer>();
    layer3D->setFrame(bounds());
    layer3D->setAutoresizingMask(platform::animation::WidthSizable | platform::animation::HeightSizable);
    layer().addSublayer(layer3D);
    // The member is weak, so the layer tree keeps the layer alive. It must be set before
    // setDepthFactor, which reaches the layer through it.
    m_layer3D = layer3D;
    setDepthFactor(2.0);
}

VX3DView::~VX3DView() = default;

void VX3DView::registerClassOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { platform::appkit::InterfaceLoader::registerClass<VX3DView>(QStringLiteral("VX3DView")); });
}

double VX3DView::depthFactor() const
{
    const auto layer3D = m_layer3D.lock();
    return layer3D ? layer3D->depthFactor() : 0;
}

void VX3DView::setDepthFactor(double depthFactor)
{
    if (const auto layer3D = m_layer3D.lock())
        layer3D->setDepthFactor(depthFactor);
}

double VX3DView::fov() const
{
    const auto layer3D = m_layer3D.lock();
    return layer3D ? layer3D->fov() : 0;
}

void VX3DView::setFov(double degrees)
{
    if (const auto layer3D = m_layer3D.lock())
        layer3D->setFov(degrees);
}

double VX3DView::focalLength() const
{
    const auto layer3D = m_layer3D.lock();
    return layer3D ? layer3D->focalLength() : 0;
}

void VX3DView::setFocalLength(double millimetres)
{
    if (const auto layer3D = m_layer3D.lock())
        layer3D->setFocalLength(millimetres);
}

// Can be repeated for a subview already adopted: the superlayer test ends the call early. A widget
// that is not a View is only reparented.
void VX3DView::addSubview(QWidget *subview)
{
    auto *view = qobject_cast<View *>(subview);
    const auto layer3D = m_layer3D.lock();
    if (!subview)
        return;
    if (subview->parentWidget() != this)
        subview->setParent(this);
    // Only views have layers to turn; other widgets stay as they are.
    if (!view || !layer3D || view->layer().superlayer() == layer3D.get())
        return;
    layer3D->addSublayer(view->layerPointer());
    // The perspective view draws the subview and receives its pointer events.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->installEventFilter(this);
    placeLayer(view);
    setNeedsDisplay();
}

// Two orders are kept in step after adoption: the widget stack, which the hit test walks, and the
// sublayers of the perspective layer.
void VX3DView::addSubview(QWidget *subview, Ordering ordering, QWidget *relativeTo)
{
    addSubview(subview);
    if (!subview || !relativeTo || relativeTo == subview || relativeTo->parentWidget() != this)
        return;
    // Widgets later among the children are on top and are asked later by the hit test.
    if (ordering == Ordering::Below) {
        subview->stackUnder(relativeTo);
    } else {
        // Qt stacks a widget only under another, so "above" takes two steps. With A, B, C and S
        // placed above A, raise leaves S last, the scan starts at index 1, finds B and puts S
        // under it: A, S, B, C.
        subview->raise();
        const QObjectList siblings = children();
        const qsizetype above = siblings.indexOf(relativeTo) + 1;
        for (qsizetype index = above; index < siblings.size(); ++index) {
            auto *next = qobject_cast<QWidget *>(siblings[index]);
            if (next && next != subview) {
                subview->stackUnder(next);
                break;
            }
        }
    }
    const auto layer3D = m_layer3D.lock();
    auto *view = qobject_cast<View *>(subview);
    auto *other = qobject_cast<View *>(relativeTo);
    if (!layer3D || !view || !other || other->layer().superlayer() != layer3D.get())
        return;
    if (ordering == Ordering::Above)
        layer3D->insertSublayerAbove(view->layerPointer(), &other->layer());
    else
        layer3D->insertSublayerBelow(view->layerPointer(), &other->layer());
    setNeedsDisplay();
}

// The layer where the widget's frame puts it, its own transform kept.
void VX3DView::placeLayer(View *subview)
{
    // Bounds and position are set because a turned layer's frame is its bounding box. A frame at
    // (10, 20) of 100 by 50 with anchor point (0.5, 0.5) gives the position (60, 45).
    platform::animation::Layer &layer = subview->layer();
    const QRectF frame(subview->geometry());
    layer.setBounds(QRectF(QPointF(), frame.size()));
    layer.setPosition(QPointF(frame.x() + layer.anchorPoint().x() * frame.width(),
                              frame.y() + layer.anchorPoint().y() * frame.height()));
}

void VX3DView::resizeSubviews(const QSizeF &oldSize)
{
    // By the layers' autoresizing masks, reckoned on the flat frames: a turned layer's frame is
    // its bounding box, which grows and moves with the turn. The frame then places the layer
    // again, its transform unchanged.
    for (QObject *child : children()) {
        auto *subview = qobject_cast<View *>(child);
        if (!subview || subview->layer().autoresizingMask() == platform::animation::NotSizable)
            continue;
        const QRectF frame = platform::animation::Layer::autoresizedFrame(
            subview->layer().autoresizingMask(), QRectF(subview->geometry()), oldSize, QSizeF(size()));
        subview->setGeometry(frame.toRect());
        // Also where the frame stayed: the perspective layer's own resizing moved the layer.
        placeLayer(subview);
    }
}

// Climbs the parents to this view's direct child that is or contains the widget. A widget from
// elsewhere, or this view itself, ends in null.
QWidget *VX3DView::subviewHolding(const QWidget *widget) const
{
    while (widget && widget->parentWidget() != this)
        widget = widget->parentWidget();
    return const_cast<QWidget *>(widget);
}

// The layer tree carries the point into the direct child, and plain widget offsets carry it on to
// the target. This works because placeLayer gives the layer a zero origin and the widget's size,
// so layer and widget coordinates agree.
QPointF VX3DView::convertPointToSubview(const QPointF &point, const QWidget *target) const
{
    auto *subview = qobject_cast<View *>(subviewHolding(target));
    if (!subview)
        return target ? target->mapFrom(this, point) : point;
    const QPointF inSubview = subview->layer().convertPointFrom(point, &layer());
    return target == subview ? inSubview : target->mapFrom(subview, inSubview);
}

// For a press it records the widget in m_forwardView and returns this view, which takes the event
// and forwards it. With m_testingMovement set it returns the widget itself and does not record it.
QWidget *VX3DView::hitTest(const QPointF &point)
{
    if (!QRectF(rect()).contains(point))
        return nullptr;
    m_forwardView = nullptr;
    for (QObject *child : children()) {
        auto *subview = qobject_cast<View *>(child);
        if (!subview || subview->isHidden())
            continue;
        // The conversion below needs the layer inside the perspective layer, so a child not yet
        // adopted is adopted here.
        addSubview(subview);
        const QPointF local = subview->layer().convertPointFrom(point, &layer());
        if (!QRectF(subview->rect()).contains(local))
            continue;
        QWidget *found = subview->childAt(local.toPoint());
        if (!found)
            found = subview;
        if (m_testingMovement)
            return found;
        m_forwardView = found;
        return this;
    }
    return nullptr;
}

QWidget *VX3DView::hoveredViewAt(const QPointF &point)
{
    m_testingMovement = true;
    QWidget *found = hitTest(point);
    m_testingMovement = false;
    return found;
}

// The buttons follow Qt's rule: a press has its button in both values, a move names no changed
// button but reports the held one, and a release no longer counts its button as held.
void VX3DView::forwardMouseEvent(const Event &event, QWidget *target, QEvent::Type type)
{
    // Qt passes an ignored mouse event on to the parent widget, which can be this view. Without
    // the flag it would be forwarded again without end.
    m_activeForwarding = true;
    const QPointF local = convertPointToSubview(event.locationInView, target);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : event.button;
    Qt::MouseButtons buttons = Qt::NoButton;
    if (type == QEvent::MouseButtonPress)
        buttons = event.button;
    else if (type == QEvent::MouseMove)
        buttons = Qt::MouseButtons(int(event.button));
    QMouseEvent forwarded(type, local, target->mapTo(target->window(), local), target->mapToGlobal(local), button,
                          buttons, event.modifierFlags);
    QCoreApplication::sendEvent(target, &forwarded);
    m_activeForwarding = false;
}

void VX3DView::forwardEnterExitEvent(const Event &event, QWidget *target, QEvent::Type type)
{
    m_activeForwarding = true;
    if (type == QEvent::Enter) {
        const QPointF local = convertPointToSubview(event.locationInView, target);
        QEnterEvent entered(local, target->mapTo(target->window(), local), target->mapToGlobal(local));
        QCoreApplication::sendEvent(target, &entered);
    } else {
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(target, &left);
    }
    m_activeForwarding = false;
    // Our views notice entering from the first move inside (their tracking areas).
    if (type == QEvent::Enter)
        forwardMouseEvent(event, target, QEvent::MouseMove);
}

// The old widget gets its Leave before the new one gets its Enter, and an unchanged widget gets a
// plain move. A widget destroyed while hovered reads as null through the QPointer and gets no
// Leave.
void VX3DView::updateMouseHoverEvent(const Event &event, QWidget *view)
{
    if (!view && !m_lastHitView)
        return;
    if (view == m_lastHitView) {
        forwardMouseEvent(event, view, QEvent::MouseMove);
        return;
    }
    if (m_lastHitView)
        forwardEnterExitEvent(event, m_lastHitView, QEvent::Leave);
    m_lastHitView = view;
    if (view)
        forwardEnterExitEvent(event, view, QEvent::Enter);
}

void VX3DView::mouseDown(const Event &event)
{
    if (!m_activeForwarding)
        hitTest(event.locationInView);
    if (m_forwardView && !m_activeForwarding)
        forwardMouseEvent(event, m_forwardView, QEvent::MouseButtonPress);
    else
        View::mouseDown(event);
}

void VX3DView::mouseDragged(const Event &event)
{
    // A drag makes no new hit test, so the pressed widget keeps receiving it after the pointer has
    // left that widget.
    if (m_forwardView && !m_activeForwarding)
        forwardMouseEvent(event, m_forwardView, QEvent::MouseMove);
    else
        View::mouseDragged(event);
}

void VX3DView::mouseUp(const Event &event)
{
    if (m_forwardView && !m_activeForwarding)
        forwardMouseEvent(event, m_forwardView, QEvent::MouseButtonRelease);
    else
        View::mouseUp(event);
}

void VX3DView::mouseMoved(const Event &event)
{
    if (m_activeForwarding) {
        View::mouseMoved(event);
        return;
    }
    updateMouseHoverEvent(event, hoveredViewAt(event.locationInView));
}

// Handled as a move, so the widget under the entry point gets its Enter at once.
void VX3DView::mouseEntered(const Event &event)
{
    if (m_activeForwarding)
        View::mouseEntered(event);
    else
        mouseMoved(event);
}

void VX3DView::mouseExited(const Event &event)
{
    if (m_activeForwarding)
        View::mouseExited(event);
    else
        updateMouseHoverEvent(event, nullptr);
}

void VX3DView::scrollWheel(const Event &event)
{
    if (m_activeForwarding) {
        View::scrollWheel(event);
        return;
    }
    if (!m_forwardView)
        return;
    const QPointF local = convertPointToSubview(event.locationInView, m_forwardView);
    // The delta is sent as pixels and, times 12, as Qt's angle in eighths of a degree. A deltaY of
    // 10 becomes 10 pixels and an angle of 120, one usual wheel notch; 0.5 becomes 0 pixels but an
    // angle of 6.
    QWheelEvent forwarded(local, m_forwardView->mapToGlobal(local), QPoint(int(event.deltaX), int(event.deltaY)),
                          QPoint(int(event.deltaX * 12), int(event.deltaY * 12)), Qt::NoButton, event.modifierFlags,
                          Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_forwardView, &forwarded);
}

void VX3DView::updateTrackingAreas()
{
    View::updateTrackingAreas();
    removeTrackingArea(QStringLiteral("VX3DView"));
    if (!window())
        return;
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited)
        | platform::appkit::TrackingArea::ActiveAlways;
    area.name = QStringLiteral("VX3DView");
    addTrackingArea(area);
}

bool VX3DView::event(QEvent *event)
{
    switch (event->type()) {
    // Qt sends ChildPolished once the child is fully constructed; at ChildAdded the cast to View
    // could still fail.
    case QEvent::ChildPolished:
        addSubview(static_cast<QChildEvent *>(event)->child()->isWidgetType()
                       ? static_cast<QWidget *>(static_cast<QChildEvent *>(event)->child())
                       : nullptr);
        break;
    case QEvent::Show:
        for (QObject *child : children())
            if (child->isWidgetType())
                addSubview(static_cast<QWidget *>(child));
        if (!m_announced) {
            m_announced = true;
            platform::foundation::NotificationCenter::defaultCenter().post(activeNotification, this);
        }
        break;
    case QEvent::Hide:
        m_forwardView = nullptr;
        break;
    case QEvent::Resize: {
        const QSize oldSize = static_cast<QResizeEvent *>(event)->oldSize();
        // The order matters: the perspective layer takes the new size and moves its sublayers,
        // then resizeSubviews puts those back where their widgets are. An invalid old size gives
        // the masks no change to work from.
        const bool handled = View::event(event);
        if (const auto layer3D = m_layer3D.lock())
            layer3D->setFrame(bounds());
        if (oldSize.isValid())
            resizeSubviews(QSizeF(oldSize));
        return handled;
    }
    default:
        break;
    }
    return View::event(event);
}

bool VX3DView::eventFilter(QObject *watched, QEvent *event)
{
    auto *subview = qobject_cast<View *>(watched);
    if (!subview || subview->parentWidget() != this)
        return View::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // Drawn here, in perspective, through its layer.
        return true;
    // The handler is called directly because sendEvent would run this filter again. Returning true
    // keeps Qt from delivering the event a second time.
    case QEvent::Move:
    case QEvent::Resize:
        // Its own handling first (it sizes its layer), then the layer goes where the frame says.
        static_cast<QObject *>(subview)->event(event);
        placeLayer(subview);
        setNeedsDisplay();
        return true;
    default:
        return View::eventFilter(watched, event);
    }
}
