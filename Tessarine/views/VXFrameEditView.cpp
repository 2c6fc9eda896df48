#include "Tessarine/views/VXFrameEditView.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/controls/VXCursor.h"
#include "Tessarine/foundation/RectOperations.h"
#include "Tessarine/foundation/VXFrameInsideEditable.h"
#include "Tessarine/views/VXFrameEditActionDelegate.h"
#include "Tessarine/views/VXFrameEditDelegate.h"
#include "Tessarine/views/VXFrameEditInsideSnapDelegate.h"
#include "platform/appkit/CursorStack.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/imaging/QColorBridge.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tessarine {

namespace {

using Operation = VXFrameEditView::Operation;
using Location = VXFrameEditView::Location;

// The drawn double arrow for a resize, the drawn turning arrow for a rotation, pointing at the angle.
QCursor directionCursor(bool turning, double degrees)
{
    return turning ? VXCursor::rotateCursor(degrees) : VXCursor::resizeCursor(degrees);
}

std::optional<double> sideAngle(VXFrameEditView::Sides sides)
{
    using V = VXFrameEditView;
    switch (sides) {
    case V::right: return 0;
    case V::top | V::right: return 45;
    case V::top: return 90;
    case V::top | V::left: return 135;
    case V::left: return 180;
    case V::bottom | V::left: return 225;
    case V::bottom: return 270;
    case V::bottom | V::right: return 315;
    default: return std::nullopt;
    }
}

double degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

QColor accent(double alpha = 1.0)
{
    QColor colour = platform::imaging::toQColor(NSColorExtension::defaultAccent());
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

void fillCircle(QPainter &painter, const QPointF &centre, double diameter, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
}

// Text drawn upright at a baseline-free rectangle in the y-up drawing.
void drawUprightText(QPainter &painter, const QRectF &rect, const QString &text)
{
    painter.save();
    painter.translate(rect.left(), rect.bottom());
    painter.scale(1, -1);
    painter.drawText(QRectF(QPointF(0, 0), rect.size()), Qt::AlignCenter, text);
    painter.restore();
}

} // namespace

VXFrameEditView::VXFrameEditView(QWidget *parent)
    : View(parent)
    , m_ratios{{16.0 / 9.0, QStringLiteral("16:9")}, {1.5, QStringLiteral("3:2")}, {4.0 / 3.0, QStringLiteral("4:3")},
               {1.0, QStringLiteral("1:1")}, {0.75, QStringLiteral("3:4")}, {2.0 / 3.0, QStringLiteral("2:3")},
               {0.5625, QStringLiteral("9:16")}}
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptsFirstResponder(true);
    setMouseTracking(true);
    setCommandHandler(QStringLiteral("deleteBackward:"), [this](QObject *) {
        if (m_actionDelegate)
            m_actionDelegate->frameEditViewDelete(*this);
    });
}

VXFrameEditView::~VXFrameEditView()
{
    removeDuplicateMonitor();
    setPushedCursor(std::nullopt);
}

void VXFrameEditView::setDelegate(VXFrameEditDelegate *delegate)
{
    m_delegate = delegate;
    setNeedsDisplay();
}

void VXFrameEditView::setActionDelegate(VXFrameEditActionDelegate *delegate)
{
    m_actionDelegate = delegate;
}

void VXFrameEditView::setTarget(VXFrameEditable *target)
{
    m_target = target;
    setNeedsDisplay();
}

VXFrameRotatable *VXFrameEditView::rotatable() const
{
    return m_target.as<VXFrameRotatable>();
}

VXFrameInsideEditable *VXFrameEditView::insideEditable() const
{
    auto *inside = m_target.as<VXFrameInsideEditable>();
    return inside && inside->allowsInsideEditing() ? inside : nullptr;
}

double VXFrameEditView::targetRotation() const
{
    const VXFrameRotatable *turning = rotatable();
    return turning ? turning->editRotation() : 0.0;
}

QRectF VXFrameEditView::mirroredFrame() const
{
    return m_target ? m_layoutMirror.mirror(*m_target.get()) : QRectF();
}

QRectF VXFrameEditView::screenFrame() const
{
    const QRectF f = mirroredFrame();
    return {(f.x() + m_referenceFrame.x()) * m_scale, (f.y() + m_referenceFrame.y()) * m_scale, f.width() * m_scale,
            f.height() * m_scale};
}

// --- Events ---

QPointF VXFrameEditView::viewPoint(const platform::appkit::Event &event) const
{
    return flipped(event.locationInView);
}

QPointF VXFrameEditView::unrotatedPagePoint(const platform::appkit::Event &event) const
{
    QPointF page = viewPoint(event) / m_scale;
    if (const VXFrameRotatable *turning = rotatable())
        page = m_layoutMirror.mirror(m_referenceFrame.topLeft(), *turning).map(page);
    return page;
}

void VXFrameEditView::mouseMoved(const platform::appkit::Event &event)
{
    m_modifiers = event.modifierFlags;
    if (!m_target)
        return;
    const QPointF page = unrotatedPagePoint(event) - m_referenceFrame.topLeft();
    const QRectF frame = mirroredFrame();
    const std::optional<Operation> operation
        = operationAt(page * m_scale, QRectF(frame.topLeft() * m_scale, frame.size() * m_scale), handleSize);
    const auto moveOrDuplicate = [](Qt::KeyboardModifiers modifiers) {
        return modifiers.testFlag(Qt::AltModifier) ? Operation::of(Operation::Kind::duplicate) : Operation::resize(move);
    };
    if (operation == Operation::resize(move)) {
        if (!m_duplicateMonitor) {
            QPointer<VXFrameEditView> view(this);
            m_duplicateMonitor = platform::appkit::EventMonitor::addLocalMonitor(
                {QEvent::KeyPress, QEvent::KeyRelease}, [view](QEvent *qtEvent) {
                    auto *key = static_cast<QKeyEvent *>(qtEvent);
                    if (view && key->key() == Qt::Key_Alt)
                        view->setShowOperation(qtEvent->type() == QEvent::KeyPress ? Operation::of(Operation::Kind::duplicate)
                                                                                    : Operation::resize(move));
                });
            setShowOperation(moveOrDuplicate(event.modifierFlags));
        }
        return;
    }
    removeDuplicateMonitor();
    setShowOperation(operation);
}

void VXFrameEditView::mouseEntered(const platform::appkit::Event &event)
{
    mouseMoved(event);
}

void VXFrameEditView::mouseExited(const platform::appkit::Event &)
{
    setShowOperation(std::nullopt);
}

void VXFrameEditView::updateTrackingAreas()
{
    removeTrackingArea(QStringLiteral("page"));
    if (parentWidget()) {
        platform::appkit::TrackingArea area;
        const QRectF page(m_referenceFrame.topLeft() * m_scale, m_referenceFrame.size() * m_scale);
        area.rect = flipped(page);
        area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited)
                       | platform::appkit::TrackingArea::MouseMoved | platform::appkit::TrackingArea::ActiveInKeyWindow;
        area.name = QStringLiteral("page");
        addTrackingArea(area);
    }
    setShowOperation(std::nullopt);
}

void VXFrameEditView::removeDuplicateMonitor()
{
    if (m_duplicateMonitor) {
        m_duplicateMonitor->remove();
        m_duplicateMonitor.reset();
    }
}

void VXFrameEditView::setShowOperation(const std::optional<Operation> &operation)
{
    if (operation == m_showOperation)
        return;
    m_showOperation = operation;
    setPushedCursor(cursorFor(operation));
}

std::optional<QCursor> VXFrameEditView::cursorFor(const std::optional<Operation> &operation) const
{
    if (!operation)
        return std::nullopt;
    const double turn = degrees(targetRotation());
    switch (operation->kind) {
    case Operation::Kind::resize:
        if (const std::optional<double> angle = sideAngle(operation->sides))
            return directionCursor(false, *angle + turn);
        return std::nullopt;
    case Operation::Kind::rotation: return directionCursor(true, turn);
    case Operation::Kind::insideDrag: return QCursor(Qt::OpenHandCursor);
    case Operation::Kind::insideRotation: return QCursor(Qt::ClosedHandCursor);
    case Operation::Kind::insideScale: return directionCursor(false, turn);
    case Operation::Kind::duplicate: return QCursor(Qt::DragCopyCursor);
    case Operation::Kind::none: break;
    }
    return std::nullopt;
}

void VXFrameEditView::setPushedCursor(const std::optional<QCursor> &cursor)
{
    const auto same = [](const std::optional<QCursor> &a, const std::optional<QCursor> &b) {
        // The drawn cursors share one shape; their pictures tell them apart.
        return a.has_value() == b.has_value() && (!a || *a == *b);
    };
    if (same(cursor, m_cursor))
        return;
    if (m_cursor)
        platform::appkit::CursorStack::pop();
    m_cursor = cursor;
    if (m_cursor)
        platform::appkit::CursorStack::push(*m_cursor);
}

void VXFrameEditView::mouseDown(const platform::appkit::Event &event)
{
    m_modifiers = event.modifierFlags;
    if (!m_target) {
        View::mouseDown(event);
        return;
    }
    QPointF p = viewPoint(event) / m_scale;
    m_orgMouseDown = p;
    if (const VXFrameRotatable *turning = rotatable()) {
        m_eventRotationTransform = m_layoutMirror.mirror(m_referenceFrame.topLeft(), *turning);
        p = m_eventRotationTransform->map(p);
    }
    const QPointF q = p - m_referenceFrame.topLeft();
    const QRectF frame = mirroredFrame();
    const std::optional<Operation> operation
        = operationAt(q * m_scale, QRectF(frame.topLeft() * m_scale, frame.size() * m_scale), handleSize);
    if (!operation) {
        m_eventRotationTransform.reset();
        View::mouseDown(event);
        return;
    }
    if (m_actionDelegate && *operation == Operation::resize(move) && event.modifierFlags.testFlag(Qt::AltModifier)
        && m_actionDelegate->frameEditViewCanDuplicate(*this))
        m_actionDelegate->frameEditViewDuplicate(*this);
    m_frameOperation = *operation;
    m_resizeOrigin = q;
    m_orgFrame = frame;
    if (const VXFrameInsideEditable *inside = insideEditable())
        m_orgInsideOffset = inside->insideOffset();
    if (operation->kind == Operation::Kind::insideScale)
        mouseDragged(event);
}

void VXFrameEditView::mouseDragged(const platform::appkit::Event &event)
{
    m_modifiers = event.modifierFlags;
    if (!m_resizeOrigin || !m_orgFrame || !m_target) {
        View::mouseDragged(event);
        return;
    }
    const QPointF p = viewPoint(event) / m_scale;
    const QPointF pr = m_eventRotationTransform ? m_eventRotationTransform->map(p) : p;
    const QPointF raw = p - m_referenceFrame.topLeft();
    const QPointF un = pr - m_referenceFrame.topLeft();
    const QPointF c = m_orgFrame->center();
    VXFrameInsideEditable *inside = insideEditable();
    auto *insideSnap = m_delegate.as<VXFrameEditInsideSnapDelegate>();
    switch (m_frameOperation.kind) {
    case Operation::Kind::resize: {
        QRectF f = newFrame(*m_orgFrame, p - m_orgMouseDown);
        if (m_delegate)
            f = m_delegate->frameEditViewWillChangeFrame(*this, mirroredFrame(), f);
        m_layoutMirror.setMirrored(f, *m_target.get());
        break;
    }
    case Operation::Kind::rotation:
        if (VXFrameRotatable *turning = rotatable()) {
            double angle = std::atan2(raw.y() - c.y(), raw.x() - c.x());
            if (!shiftDown())
                angle = snappedAngle(angle);
            angle -= std::numbers::pi / 2;
            setPushedCursor(directionCursor(true, degrees(angle)));
            turning->setEditRotation(angle);
        }
        break;
    case Operation::Kind::insideDrag: {
        if (!m_orgInsideOffset || !inside)
            break;
        if (m_actionDelegate && !m_orgFrame->contains(raw) && m_actionDelegate->frameEditViewDragContentOut(*this, event)) {
            inside->setInsideOffset(*m_orgInsideOffset);
            break;
        }
        const QPointF moved = rotationAbout(QPointF(), -inside->insideRotation()).map(un - *m_resizeOrigin);
        QPointF offset = *m_orgInsideOffset + moved / inside->insideScale();
        if (insideSnap && !shiftDown())
            offset = insideSnap->frameEditViewSnapInsideOffset(*this, offset, m_maxSnap / m_scale);
        inside->setInsideOffset(offset);
        break;
    }
    case Operation::Kind::insideRotation: {
        if (!m_orgInsideRotation || !m_orgInsideAngle || !inside)
            break;
        double angle = *m_orgInsideRotation + std::atan2(un.y() - c.y(), un.x() - c.x()) - *m_orgInsideAngle;
        if (!shiftDown())
            angle = snappedAngle(angle);
        inside->setInsideRotation(angle);
        break;
    }
    case Operation::Kind::insideScale: {
        // A frame without width has no strip to measure along.
        if (!inside || !(m_orgFrame->width() > 0))
            break;
        double scale = insideScaleAt((un.x() - m_orgFrame->left()) / m_orgFrame->width());
        if (insideSnap && !shiftDown())
            scale = insideSnap->frameEditViewSnapInsideScale(*this, scale,
                                                             m_maxSnap / (m_orgFrame->width() * m_scale) * (m_maxZoomIn + 1));
        inside->setInsideScale(scale);
        break;
    }
    case Operation::Kind::none:
    case Operation::Kind::duplicate:
        break;
    }
    setNeedsDisplay();
}

void VXFrameEditView::mouseUp(const platform::appkit::Event &event)
{
    m_modifiers = event.modifierFlags;
    if (m_target && m_actionDelegate) {
        QPointF p = viewPoint(event) / m_scale;
        if (const VXFrameRotatable *turning = rotatable()) {
            m_eventRotationTransform = m_layoutMirror.mirror(m_referenceFrame.topLeft(), *turning);
            p = m_eventRotationTransform->map(p);
        }
        m_orgInsideOffset.reset();
        m_orgInsideAngle.reset();
        m_orgInsideRotation.reset();
        if (mirroredFrame().contains(p - m_referenceFrame.topLeft())) {
            if (event.clickCount == 2)
                m_actionDelegate->frameEditViewDidDoubleClick(*this);
            else if (event.clickCount == 1)
                setFocus(Qt::MouseFocusReason);
        }
    }
    if (m_resizeOrigin) {
        m_eventRotationTransform.reset();
        m_resizeOrigin.reset();
        m_frameOperation = Operation();
        setNeedsDisplay();
    } else {
        View::mouseUp(event);
    }
}

VXFrameInsideEditable *VXFrameEditView::gestureTarget(const platform::appkit::Event &event, bool &passOn)
{
    m_modifiers = event.modifierFlags;
    VXFrameInsideEditable *inside = insideEditable();
    passOn = !inside;
    if (!inside)
        return nullptr;
    QPointF p = viewPoint(event) / m_scale;
    if (m_eventRotationTransform)
        p = m_eventRotationTransform->map(p);
    return mirroredFrame().contains(p - m_referenceFrame.topLeft()) ? inside : nullptr;
}

void VXFrameEditView::magnify(const platform::appkit::Event &event)
{
    bool passOn = false;
    VXFrameInsideEditable *inside = gestureTarget(event, passOn);
    if (passOn)
        View::magnify(event);
    if (!inside)
        return;
    // The platform tells a gesture's end apart (event()); its first step begins it.
    if (!m_orgInsideScale) {
        m_orgInsideScale = inside->insideScale();
        m_accumulatedMagnification = 0;
    }
    m_accumulatedMagnification += event.magnification;
    const double scale = *m_orgInsideScale + m_accumulatedMagnification;
    auto *insideSnap = m_delegate.as<VXFrameEditInsideSnapDelegate>();
    if (insideSnap && !shiftDown())
        inside->setInsideScale(insideSnap->frameEditViewSnapInsideScale(*this, scale, 0.1));
    else
        inside->setInsideScale(std::clamp(scale, 0.05, 8.0));
    setNeedsDisplay();
}

void VXFrameEditView::rotate(const platform::appkit::Event &event)
{
    bool passOn = false;
    VXFrameInsideEditable *inside = gestureTarget(event, passOn);
    if (passOn)
        View::rotate(event);
    if (!inside)
        return;
    if (!m_orgInsideRotation) {
        m_orgInsideRotation = inside->insideRotation();
        m_accumulatedRotation = 0;
    }
    m_accumulatedRotation += event.rotation * std::numbers::pi / 180.0;
    const double angle = *m_orgInsideRotation + m_accumulatedRotation;
    inside->setInsideRotation(shiftDown() ? angle : snappedAngle(angle));
    setNeedsDisplay();
}

void VXFrameEditView::gestureEnded()
{
    m_orgInsideScale.reset();
    m_orgInsideRotation.reset();
}

bool VXFrameEditView::event(QEvent *qtEvent)
{
    if (qtEvent->type() == QEvent::NativeGesture) {
        const auto type = static_cast<QNativeGestureEvent *>(qtEvent)->gestureType();
        if (type == Qt::BeginNativeGesture || type == Qt::EndNativeGesture) {
            gestureEnded();
            return true;
        }
    }
    return View::event(qtEvent);
}

// --- Drawing (y up, turned over once here) ---

void VXFrameEditView::drawRect(QPainter &painter, const QRectF &)
{
    if (!m_target)
        return;
    painter.save();
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = mirroredFrame();
    const QRectF screen = screenFrame();
    drawGuides(painter, frame);
    drawRatioLabel(painter, frame, screen);

    painter.save();
    if (const VXFrameRotatable *turning = rotatable()) {
        const QTransform turn = m_layoutMirror.inverseMirror(m_referenceFrame.topLeft(), *turning);
        painter.setTransform(QTransform::fromScale(1 / m_scale, 1 / m_scale) * turn * QTransform::fromScale(m_scale, m_scale)
                             * painter.transform());
    }
    drawRotationAid(painter, screen);
    if (rotatable() && m_allowsFrameEditing) {
        const QPointF knob = rotationKnobLocation().rect(screen, handleSize).center();
        fillCircle(painter, knob, 8, Qt::white);
        fillCircle(painter, knob, 6, accent());
    }
    if (insideEditable())
        drawInsideControls(painter, screen);
    painter.setPen(QPen(accent(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(screen);
    if (m_allowsFrameEditing)
        drawHandles(painter, screen);
    painter.restore();

    drawTitle(painter, screen);
    painter.restore();
}

void VXFrameEditView::drawGuides(QPainter &painter, const QRectF &frame)
{
    if (!m_delegate)
        return;
    QList<QPointF> points;
    if (const VXFrameRotatable *turning = rotatable()) {
        const QTransform turn = m_layoutMirror.inverseMirror(QPointF(), *turning);
        for (const QPointF &point : {frame.topLeft(), frame.topRight(), frame.bottomLeft(), frame.bottomRight(), frame.center()})
            points << turn.map(point);
    } else {
        points = {frame.topLeft(), frame.center(), frame.bottomRight()};
    }
    QPen pen(QColor(Qt::blue), 1);
    pen.setDashPattern({1, 2});
    painter.setPen(pen);
    const double tolerance = 0.001 * m_scale;
    for (const QPointF &point : points) {
        if (m_delegate->frameEditViewSnapX(*this, {point.x()}, m_frameOperation, tolerance)) {
            const double x = (point.x() + m_referenceFrame.x()) * m_scale;
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        }
        if (m_delegate->frameEditViewSnapY(*this, {point.y()}, m_frameOperation, tolerance)) {
            const double y = (point.y() + m_referenceFrame.y()) * m_scale;
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
}

void VXFrameEditView::drawRatioLabel(QPainter &painter, const QRectF &frame, const QRectF &screen)
{
    if (m_frameOperation.kind != Operation::Kind::resize || !(frame.height() > 0))
        return;
    const std::optional<QString> name = ratioName(frame.width() / frame.height());
    if (!name)
        return;
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const QSizeF size = QFontMetricsF(font).size(0, *name);
    QRectF text(screen.center() - QPointF(size.width() / 2, size.height() / 2), size);
    text = QRectF(QPointF(std::floor(text.left()), std::floor(text.top())), QPointF(std::ceil(text.right()), std::ceil(text.bottom())));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.7f));
    painter.drawRoundedRect(text.adjusted(-4, -2, 4, 2), 3, 3);
    painter.setPen(Qt::white);
    drawUprightText(painter, text, *name);
}

void VXFrameEditView::drawRotationAid(QPainter &painter, const QRectF &screen)
{
    const VXFrameRotatable *turning = rotatable();
    if (!turning || m_frameOperation.kind != Operation::Kind::rotation || !(m_snapAngle > 0))
        return;
    const double rotation = turning->editRotation();
    if (std::abs(rotation - snappedAngle(rotation)) > 0.001)
        return;
    QPen pen(QColor(Qt::blue), 1);
    pen.setDashPattern({1, 2});
    painter.setPen(pen);
    const QPointF c = screen.center();
    painter.drawLine(QPointF(screen.left() - 50, c.y()), QPointF(screen.right() + 50, c.y()));
    const int ticks = int(2 * std::numbers::pi / m_snapAngle);
    for (int i = 0; i < ticks; ++i) {
        const QPointF direction(std::cos(i * m_snapAngle), std::sin(i * m_snapAngle));
        painter.drawLine(c + 20 * direction, c + 25 * direction);
    }
}

void VXFrameEditView::drawInsideControls(QPainter &painter, const QRectF &screen)
{
    const VXFrameInsideEditable *inside = insideEditable();
    const QPointF c = screen.center();
    const double r = std::min(screen.width(), screen.height()) / 4;
    QPen pen(accent(), 2);
    pen.setStyle(Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Angles of Qt's arcs run the other way in the turned-over drawing.
    const double start = degrees(inside->insideRotation()) - 15;
    painter.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(-start * 16), int(-210 * 16));

    const double t = sliderPosition(inside->insideScale());
    const double lineY = screen.top() - 20;
    painter.drawLine(QPointF(screen.left(), lineY), QPointF(screen.right(), lineY));
    const double markX = screen.left() * 0.75 + screen.right() * 0.25;
    if (std::abs(t - 0.25) < 0.001)
        painter.drawLine(QPointF(markX, lineY + 12), QPointF(markX, lineY - 12));
    else
        painter.drawLine(QPointF(markX, lineY - 9), QPointF(markX, lineY));
    const QPointF knob(screen.left() * (1 - t) + screen.right() * t, lineY);
    fillCircle(painter, knob, 16, Qt::white);
    fillCircle(painter, knob, 12, accent());

    if (m_frameOperation.kind == Operation::Kind::insideRotation && !shiftDown() && m_snapAngle > 0) {
        painter.setPen(QPen(accent(), 2));
        const int ticks = int(2 * std::numbers::pi / m_snapAngle);
        for (int i = 0; i < ticks; ++i) {
            const QPointF direction(std::cos(i * m_snapAngle), std::sin(i * m_snapAngle));
            painter.drawLine(c + (r - 2.5) * direction, c + (r + 2.5) * direction);
        }
    }
    if (m_allowsFrameEditing) {
        QPen band(accent(0.3), 14);
        band.setJoinStyle(Qt::RoundJoin);
        painter.setPen(band);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(screen);
    }
}

void VXFrameEditView::drawHandles(QPainter &painter, const QRectF &screen)
{
    for (const Location &location : handleLocations())
        fillCircle(painter, location.rect(screen, handleSize).center(), 8, Qt::white);
    for (const Location &location : cornerLocations())
        fillCircle(painter, location.rect(screen, handleSize).center(), 6, accent());
    for (const Location &location : edgeMidLocations())
        fillCircle(painter, location.rect(screen, handleSize).center(), 6, accent(0.7));
}

void VXFrameEditView::drawTitle(QPainter &painter, const QRectF &screen)
{
    if (!m_delegate)
        return;
    const std::optional<QString> title = m_delegate->frameEditViewTitle(*this);
    if (!title)
        return;
    QFont font = painter.font();
    font.setPointSizeF(13);
    font.setBold(true);
    double textWidth = QFontMetricsF(font).horizontalAdvance(*title);
    const double available = screen.width() - 40;
    if (textWidth > available && textWidth > 0) {
        font.setBold(false);
        font.setPointSizeF(std::max(1.0, 13 * available / textWidth));
        textWidth = QFontMetricsF(font).horizontalAdvance(*title);
    }
    const double textHeight = QFontMetricsF(font).height();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF rect(screen.x() + screen.width() / 2 - textWidth / 2,
                      screen.y() + std::max(screen.height() * 0.125 - textHeight / 2, 5.0), textWidth, textHeight);
    drawUprightText(painter, rect, *title);
}

} // namespace Tessarine
