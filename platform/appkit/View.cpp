#include "platform/appkit/View.h"

#include "platform/animation/AnimationScheduler.h"
#include "platform/animation/Layer.h"
#include "platform/animation/LayerRenderer.h"
#include "platform/appkit/KeyCommands.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWheelEvent>

#include <cmath>

namespace {
// Whether the view's keyboard came otherwise than by a click (a property: the ring follows it).
const char *const focusByKeysProperty = "focusByKeys";
}  // namespace

namespace platform::appkit {

namespace {

// Only shown views hear of frames: the rows of a long list out of sight would each be told of
// every frame and asked to draw again for nothing.
void startObservingFrames(int &observer, std::function<void()> onFrame)
{
    if (!observer)
        observer = animation::AnimationScheduler::shared().addFrameObserver(std::move(onFrame));
}

void stopObservingFrames(int &observer)
{
    if (observer)
        animation::AnimationScheduler::shared().removeFrameObserver(observer);
    observer = 0;
}

// Nothing of the layer's own would reach the screen: no picture, no sublayers, no fill, border or
// shadow, nothing moving.
bool layerShowsNothing(const animation::Layer &layer)
{
    return layer.sublayers().empty() && layer.contents().isNull() && !layer.backgroundColor().isValid()
        && (layer.borderWidth() <= 0 || !layer.borderColor().isValid()) && layer.shadowOpacity() <= 0
        && !layer.hasAnimations() && !layer.drawsDirectly();
}

}  // namespace

View::View(QWidget *parent)
    : QWidget(parent)
    , m_layer(std::make_shared<animation::Layer>())
{
    prepareRootLayer(*m_layer);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

View::~View()
{
    stopObservingFrames(m_frameObserver);
    m_layer->setDelegate(nullptr);
}

void View::prepareRootLayer(animation::Layer &layer)
{
    layer.setDelegate(this);
    layer.setAnchorPoint({0, 0});
    layer.setNeedsDisplayOnBoundsChange(true);
}

void View::setRootLayer(std::shared_ptr<animation::Layer> layer)
{
    if (!layer || layer == m_layer)
        return;
    m_layer->setDelegate(nullptr);
    m_layer = std::move(layer);
    prepareRootLayer(*m_layer);
    m_layer->setFrame(bounds());
    setNeedsDisplay();
}

QPointF View::flipped(const QPointF &point) const
{
    return {point.x(), height() - point.y()};
}

QRectF View::flipped(const QRectF &rect) const
{
    return {rect.x(), height() - rect.y() - rect.height(), rect.width(), rect.height()};
}

void View::setAlphaValue(double alpha)
{
    m_alphaValue = qBound(0.0, alpha, 1.0);
    update();
}

void View::setNeedsDisplay()
{
    m_layer->setNeedsDisplay();
    m_cacheValid = false;
    update();
}

bool View::needsDisplay() const
{
    return !m_cacheValid || m_layer->needsDisplay();
}

QSize View::sizeHint() const
{
    const QSizeF intrinsic = intrinsicContentSize();
    return intrinsic.isValid() ? intrinsic.toSize() : QWidget::sizeHint();
}

void View::addTrackingArea(const TrackingArea &area)
{
    m_trackingAreas.push_back(area);
    if (area.options.testFlag(TrackingArea::InVisibleRect))
        m_trackingAreas.back().rect = bounds();
    if (area.options.testFlag(TrackingArea::AssumeInside))
        m_trackingAreas.back().inside = true;
}

void View::removeTrackingArea(const QString &name)
{
    std::erase_if(m_trackingAreas, [&](const TrackingArea &area) { return area.name == name; });
}

void View::updateTrackingAreas()
{
    for (TrackingArea &area : m_trackingAreas) {
        if (area.options.testFlag(TrackingArea::InVisibleRect))
            area.rect = bounds();
    }
}

void View::setCommandHandler(const QString &command, CommandHandler handler)
{
    if (handler)
        m_commands.insert(command, std::move(handler));
    else
        m_commands.remove(command);
}

bool View::respondsToCommand(const QString &command) const
{
    return m_commands.contains(command);
}

bool View::tryToPerform(const QString &command, QObject *sender)
{
    const auto handler = m_commands.constFind(command);
    if (handler == m_commands.constEnd())
        return false;
    // A copy: the handler may replace itself.
    const CommandHandler perform = *handler;
    perform(sender);
    return true;
}

QWidget *View::hitTest(const QPointF &)
{
    return this;
}

bool View::forwardPress(QMouseEvent *qtEvent)
{
    if (m_forwarding)
        return true;
    const bool press = qtEvent->type() == QEvent::MouseButtonPress
        || qtEvent->type() == QEvent::MouseButtonDblClick;
    // Left out of the search while the press is found a taker and delivered, so that views
    // below that decline it too cannot hand it back up here.
    const bool wasTransparent = testAttribute(Qt::WA_TransparentForMouseEvents);
    if (press) {
        m_pressTaker = nullptr;
        QWidget *taker = hitTest(qtEvent->position());
        if (taker == this)
            return false;
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        if (!taker) {
            taker = window()->childAt(mapTo(window(), qtEvent->position().toPoint()));
            if (!taker)
                taker = window();
        }
        m_pressTaker = taker;
    }
    if (!m_pressTaker) {
        setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
        return false;
    }
    QPointer<QWidget> taker = m_pressTaker;
    if (qtEvent->type() == QEvent::MouseButtonRelease && qtEvent->buttons() == Qt::NoButton)
        m_pressTaker = nullptr;
    const QPointF local = taker->mapFromGlobal(mapToGlobal(qtEvent->position()));
    QMouseEvent forwarded(qtEvent->type(), local, local, qtEvent->globalPosition(), qtEvent->button(),
                          qtEvent->buttons(), qtEvent->modifiers(), qtEvent->pointingDevice());
    if (taker != this) {
        // A subview that ignores it passes it back up here: it ends with us then.
        const QScopedValueRollback<bool> forwarding(m_forwarding, true);
        QCoreApplication::sendEvent(taker, &forwarded);
    }
    if (press)
        setAttribute(Qt::WA_TransparentForMouseEvents, wasTransparent);
    return true;
}

void View::setAcceptsFirstResponder(bool accepts)
{
    setFocusPolicy(accepts ? Qt::StrongFocus : Qt::NoFocus);
}

void View::setShowsFocusRing(bool shows)
{
    m_showsFocusRing = shows;
    update();
}

void View::drawRect(QPainter &, const QRectF &) {}
void View::mouseDown(const Event &) {}
void View::mouseDragged(const Event &) {}
void View::mouseUp(const Event &) {}
void View::mouseMoved(const Event &) {}
void View::mouseEntered(const Event &) {}
void View::mouseExited(const Event &) {}
// Not handled here: the wheel goes on to the enclosing view, as a scroll view expects.
void View::scrollWheel(const Event &)
{
    m_scrollPassedOn = true;
}
void View::magnify(const Event &) {}
void View::rotate(const Event &) {}

void View::keyDown(const Event &, QKeyEvent *qtEvent)
{
    const QString command = KeyCommands::commandForEvent(*qtEvent);
    if (command.isEmpty() || !tryToPerform(command, this))
        qtEvent->ignore();
}

bool View::displayLayer(animation::Layer &layer)
{
    // A container's root layer keeps no picture, nor one drawn straight into each rendering.
    if (&layer != m_layer.get() || (drawsOwnContent() && !layer.drawsDirectly()))
        return false;
    layer.setContents(QImage());
    return true;
}

void View::drawLayer(animation::Layer &, QPainter &painter)
{
    drawRect(painter, bounds());
}

void View::paintEvent(QPaintEvent *event)
{
    const double scale = devicePixelRatioF();
    // Only the part asked for and in sight is drawn and kept: a tall document view in a scroll
    // view would otherwise hold, and draw again, a picture of its whole height.
    const QRect part = event->rect().united(visibleRegion().boundingRect()).intersected(rect());
    // A view that draws nothing of its own over an empty layer (a container, a long list's
    // document) keeps no picture: one as large as its part in sight, drawn afresh at every scroll
    // step, would show nothing.
    if (part.isEmpty() || (!drawsOwnContent() && layerShowsNothing(*m_layer)))
        return;
    // A view not shown hears of no frames (render() draws it all the same), so its picture is
    // current only while it is shown.
    if (!m_cacheValid || !m_frameObserver || m_layer->needsDisplay() || m_cacheScale != scale
        || !m_cacheRect.contains(part)) {
        const QSize pixels(int(std::ceil(part.width() * scale)), int(std::ceil(part.height() * scale)));
        // A picture of the same size is drawn again in place: its memory and paint engine stay.
        if (m_cache.size() != pixels)
            m_cache = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_cache.setDevicePixelRatio(1);
        m_cache.fill(Qt::transparent);
        {
            QPainter layerPainter(&m_cache);
            layerPainter.scale(scale, scale);
            layerPainter.translate(-QPointF(part.topLeft()) - m_layer->bounds().topLeft());
            animation::LayerRenderer::render(*m_layer, layerPainter);
        }
        m_cache.setDevicePixelRatio(scale);
        m_cacheRect = part;
        m_cacheScale = scale;
        m_cacheValid = true;
    }
    QPainter painter(this);
    painter.setOpacity(m_alphaValue);
    painter.drawImage(QPointF(m_cacheRect.topLeft()), m_cache);
    // Over the picture, never in it: the ring comes and goes with the keyboard alone, and shows
    // a keyboard brought otherwise than by a click.
    if (m_showsFocusRing && hasFocus() && property(focusByKeysProperty).toBool()) {
        painter.setOpacity(1);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
}

void View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setFrame(bounds());
    m_cacheValid = false;
    updateTrackingAreas();
}

Event View::mouseEvent(Event::Type type, const QPointF &local, Qt::MouseButton button,
                       Qt::KeyboardModifiers modifiers) const
{
    Event event;
    event.type = type;
    event.locationInView = local;
    event.locationInWindow = mapTo(window(), local);
    event.button = button;
    event.modifierFlags = modifiers;
    return event;
}

void View::mousePressEvent(QMouseEvent *qtEvent)
{
    if (forwardPress(qtEvent))
        return;
    Event event = mouseEvent(Event::Type::MouseDown, qtEvent->position(), qtEvent->button(),
                             qtEvent->modifiers());
    m_pressClickCount = m_clicks.press(event.locationInWindow, qtEvent->button());
    // Qt judges a double click by the times the window system gave the two presses; a busy
    // program reads the second one after the interval, yet the person made the pair in time.
    if (qtEvent->type() == QEvent::MouseButtonDblClick && m_pressClickCount == 1)
        m_pressClickCount = m_clicks.press(event.locationInWindow, qtEvent->button());
    event.clickCount = m_pressClickCount;
    if (acceptsFirstResponder())
        setFocus(Qt::MouseFocusReason);
    mouseDown(event);
}

// Qt sends the second press of a pair as a double click; the click counter counts it, at least
// as the second click.
void View::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

void View::mouseMoveEvent(QMouseEvent *qtEvent)
{
    if (m_pressTaker && qtEvent->buttons() != Qt::NoButton && forwardPress(qtEvent))
        return;
    const bool dragging = qtEvent->buttons() != Qt::NoButton;
    Event event = mouseEvent(dragging ? Event::Type::MouseDragged : Event::Type::MouseMoved,
                             qtEvent->position(), dragging ? Qt::MouseButton(int(qtEvent->buttons())) : Qt::NoButton,
                             qtEvent->modifiers());
    event.clickCount = dragging ? m_pressClickCount : 0;
    if (dragging)
        mouseDragged(event);
    else
        mouseMoved(event);
    updateTracking(qtEvent->position(), rect().contains(qtEvent->position().toPoint()), qtEvent->modifiers());
}

void View::mouseReleaseEvent(QMouseEvent *qtEvent)
{
    if (m_pressTaker && forwardPress(qtEvent))
        return;
    Event event = mouseEvent(Event::Type::MouseUp, qtEvent->position(), qtEvent->button(),
                             qtEvent->modifiers());
    event.clickCount = m_pressClickCount;
    mouseUp(event);
}

void View::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    updateTracking(mapFromGlobal(QCursor::pos()), false, Qt::NoModifier);
}

void View::updateTracking(const QPointF &local, bool pointerInView, Qt::KeyboardModifiers modifiers)
{
    const bool windowActive = window()->isActiveWindow();
    // By index and without keeping references across calls: a handler may add or remove areas.
    for (std::size_t i = 0; i < m_trackingAreas.size(); ++i) {
        TrackingArea &area = m_trackingAreas[i];
        if (area.options.testFlag(TrackingArea::ActiveInKeyWindow)
            && !area.options.testFlag(TrackingArea::ActiveAlways) && !windowActive)
            continue;
        const bool inside = pointerInView && area.rect.contains(local);
        const bool wasInside = area.inside;
        area.inside = inside;
        Event event = mouseEvent(Event::Type::MouseMoved, local, Qt::NoButton, modifiers);
        event.trackingName = area.name;
        const bool reportsCrossing = area.options.testFlag(TrackingArea::MouseEnteredAndExited);
        if (inside && !wasInside && reportsCrossing) {
            event.type = Event::Type::MouseEntered;
            mouseEntered(event);
        } else if (!inside && wasInside && reportsCrossing) {
            event.type = Event::Type::MouseExited;
            mouseExited(event);
        } else if (inside && area.options.testFlag(TrackingArea::MouseMoved)) {
            mouseMoved(event);
        }
    }
}

void View::wheelEvent(QWheelEvent *qtEvent)
{
    Event event = mouseEvent(Event::Type::ScrollWheel, qtEvent->position(), Qt::NoButton,
                             qtEvent->modifiers());
    // Pixel deltas where the device gives them, else eighths of a degree at 15 degrees a line
    // of ten points.
    const QPointF delta = !qtEvent->pixelDelta().isNull()
        ? QPointF(qtEvent->pixelDelta())
        : QPointF(qtEvent->angleDelta()) / 120.0 * 10.0;
    event.deltaX = delta.x();
    event.deltaY = delta.y();
    event.hasPreciseScrollingDeltas = !qtEvent->pixelDelta().isNull();
    m_scrollPassedOn = false;
    scrollWheel(event);
    qtEvent->setAccepted(!m_scrollPassedOn);
    // Qt carries only the desktop's own wheel events up to the parent, and what it hands the
    // parents on the way is no longer the desktop's: such an event, and one made by the program,
    // is carried here, past the parents that let it through as Qt would, so that it reaches the
    // enclosing scroll view the same way.
    if (m_scrollPassedOn && !qtEvent->spontaneous()) {
        QPointF at = qtEvent->position();
        for (QWidget *child = this; !child->isWindow() && !child->testAttribute(Qt::WA_NoMousePropagation)
                                    && child->parentWidget();
             child = child->parentWidget()) {
            at = child->mapToParent(at);
            QWheelEvent passed(at, qtEvent->globalPosition(), qtEvent->pixelDelta(), qtEvent->angleDelta(),
                               qtEvent->buttons(), qtEvent->modifiers(), qtEvent->phase(), qtEvent->inverted(),
                               qtEvent->source(), qtEvent->pointingDevice());
            if (QCoreApplication::sendEvent(child->parentWidget(), &passed) && passed.isAccepted())
                break;
        }
        qtEvent->accept();
    }
}

void View::keyPressEvent(QKeyEvent *qtEvent)
{
    Event event;
    event.type = Event::Type::KeyDown;
    event.keyCode = qtEvent->key();
    event.characters = qtEvent->text();
    event.modifierFlags = qtEvent->modifiers();
    event.isRepeat = qtEvent->isAutoRepeat();
    qtEvent->accept();
    keyDown(event, qtEvent);
}

void View::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        setNeedsDisplay();
        break;
    case QEvent::FontChange:
        updateGeometry();
        setNeedsDisplay();
        break;
    default:
        break;
    }
}

bool View::event(QEvent *qtEvent)
{
    if (qtEvent->type() == QEvent::FocusIn) {
        // A window coming back to the front gives the keyboard back as it was brought.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(qtEvent)->reason();
        if (reason != Qt::ActiveWindowFocusReason)
            setProperty(focusByKeysProperty, reason != Qt::MouseFocusReason);
    }
    if (m_showsFocusRing && (qtEvent->type() == QEvent::FocusIn || qtEvent->type() == QEvent::FocusOut))
        update();
    // A view out of sight keeps no picture of itself, nor its layer's drawing; it draws again
    // when it comes back.
    if (qtEvent->type() == QEvent::Hide || qtEvent->type() == QEvent::ParentChange) {
        m_cache = QImage();
        m_cacheRect = QRect();
        m_cacheValid = false;
        if (!isVisible()) {
            stopObservingFrames(m_frameObserver);
            m_layer->releaseDrawnContents();
        }
    }
    if (qtEvent->type() == QEvent::Show || (qtEvent->type() == QEvent::ParentChange && isVisible())) {
        // Any change in the tree asks the scheduler for a frame; then the cached image is stale.
        startObservingFrames(m_frameObserver, [this] {
            m_cacheValid = false;
            update();
        });
    }
    if (qtEvent->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(qtEvent);
        Event event = mouseEvent(Event::Type::Magnify, gesture->position(), Qt::NoButton,
                                 gesture->modifiers());
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            event.magnification = gesture->value();
            magnify(event);
            return true;
        }
        if (gesture->gestureType() == Qt::RotateNativeGesture) {
            event.type = Event::Type::Rotate;
            event.rotation = gesture->value();
            rotate(event);
            return true;
        }
    }
    return QWidget::event(qtEvent);
}

}  // namespace platform::appkit
