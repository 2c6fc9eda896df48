/*
 * Turns pointer events on a frame into resize reports and a turned arrow cursor. A press fixes the
 * sides and stores the pointer's distances from their edges; a drag then measures against the
 * view's present size, so the delegate has to apply one report before the next arrives. Moves run
 * from mouseMoved through updateCursorForLocation to setCurrentCursor, which shows hint and cursor
 * with this view as their key and remembers the window used. Events are flipped to y up before any
 * side is looked up.
 */
#include "library/controls/VXResizeView.h"

#include "library/interface/VXCursorStack.h"
#include "library/interface/VXGlyphCursor.h"
#include "library/interface/VXHintController.h"
#include "library/interface/ViewAndLayoutHelpers.h"
#include "library/resources/RectangleFunctions.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <limits>

using platform::appkit::Event;
using platform::appkit::TrackingArea;

namespace {

// Wider than the 10 point band left by innerRect, which lengthens the corners: a press at (5, 12)
// lies in the left band and, as 12 is below 15, takes Bottom too.
constexpr double reach = 15;
const QString resizeTrackingName = QStringLiteral("VXResizeView");

// Copies of one QCursor share their pixmap's cache key, so a cached arrow passed again counts as
// unchanged, while bitmap cursors with different pixmaps differ although their shape is equal.
bool sameCursor(const std::optional<QCursor> &a, const std::optional<QCursor> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->shape() == b->shape() && a->pixmap().cacheKey() == b->pixmap().cacheKey();
}

}  // namespace

VXResizeView::VXResizeView(QWidget *parent)
    : View(parent), m_lastCursorAngle(std::numeric_limits<double>::infinity())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

VXResizeView::~VXResizeView()
{
    removeTrackingArea(resizeTrackingName);
    // Hint and cursor are keyed by this object's address, so they must go before the address
    // becomes invalid.
    setCurrentCursor(std::nullopt);
}

// A double arrow crossed by a bar, built on the first call and then shared. The outline maps onto
// itself after a half turn about (7.5, 7.5), which angleForLocation relies on.
const QPainterPath &VXResizeView::resizeGlyph()
{
    static const QPainterPath glyph = VXGlyphCursor::glyph(
        {{1, 7}, {3, 5}, {3, 7}, {7, 7}, {7, 1}, {8, 1}, {8, 7}, {12, 7}, {12, 5}, {14, 7},
         {14, 8}, {12, 10}, {12, 8}, {8, 8}, {8, 14}, {7, 14}, {7, 8}, {3, 8}, {3, 10}, {1, 8}});
    return glyph;
}

QCursor VXResizeView::cursorForAngle(double degrees)
{
    return VXGlyphCursor::cursor(resizeGlyph(), degrees);
}

// A drag under way keeps the sides taken at its press; the new set counts from the next lookup.
void VXResizeView::setAllowedSides(unsigned sides)
{
    m_allowedSides = sides;
    setNeedsDisplay();
}

void VXResizeView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void VXResizeView::setTabWidth(double width)
{
    m_tabWidth = width;
    setNeedsDisplay();
}

void VXResizeView::setBottomTabWidth(double width)
{
    m_bottomTabWidth = width;
    setNeedsDisplay();
}

// Setting a parent hides a widget in Qt, so content that is already a child is left alone.
void VXResizeView::setTopTabContent(QWidget *content)
{
    m_topTabContent = content;
    if (content && content->parentWidget() != this)
        content->setParent(this);
    centreTabContents();
}

void VXResizeView::setBottomTabContent(QWidget *content)
{
    m_bottomTabContent = content;
    if (content && content->parentWidget() != this)
        content->setParent(this);
    centreTabContents();
}

// Uses the remembered window, not window(), because the view may have moved since. If that window
// is gone the weak pointer is null and nothing is done. m_currentCursor stays as it was, so
// callers update it themselves.
void VXResizeView::withdrawFromWindow()
{
    if (!m_lastWindow)
        return;
    const QVariant key = QVariant::fromValue(static_cast<QObject *>(this));
    VXHintController::removeHintForKey(key, m_lastWindow);
    VXCursorStack::popCursorForKey(key, m_lastWindow);
}

void VXResizeView::setCurrentCursor(const std::optional<QCursor> &cursor)
{
    // Stops repeated moves over one side from sending the hint again. It also means that a hint
    // changed meanwhile appears only with the next different cursor.
    if (sameCursor(cursor, m_currentCursor))
        return;
    // Must come before m_lastWindow is replaced, or the old window would keep its entries.
    withdrawFromWindow();
    m_currentCursor = cursor;
    if (!cursor)
        return;
    m_lastWindow = window();
    const QVariant key = QVariant::fromValue(static_cast<QObject *>(this));
    if (!m_hint.isEmpty())
        VXHintController::sendHint(m_hint, key, m_lastWindow);
    VXCursorStack::pushCursor(cursor, key, m_lastWindow);
}

// Both comparisons are strict, and the lower edge wins where the two reaches overlap. In a 100 by
// 100 view with all sides allowed, (5, 50) gives Left, (5, 90) gives Left and Top, and (15, 50)
// gives none.
unsigned VXResizeView::sidesAtLocation(const QPointF &p) const
{
    const double w = width();
    const double h = height();
    unsigned sides = 0;
    if (p.x() < reach && (m_allowedSides & Left))
        sides |= Left;
    else if (p.x() > w - reach && (m_allowedSides & Right))
        sides |= Right;
    if (p.y() < reach && (m_allowedSides & Bottom))
        sides |= Bottom;
    else if (p.y() > h - reach && (m_allowedSides & Top))
        sides |= Top;
    return sides;
}

double VXResizeView::angleForLocation(const QPointF &point) const
{
    const unsigned sides = sidesAtLocation(point);
    double sum = 0;
    int found = 0;
    for (const auto &[side, angle] : {std::pair{Left, 180.0}, {Right, 0.0}, {Bottom, 270.0}, {Top, 90.0}}) {
        if (sides & side) {
            sum += angle;
            ++found;
        }
    }
    // Opposite sides are never found together, so two hits mean a corner: Left and Top give (180 +
    // 90) / 2 = 135. Right and Bottom also give 135 instead of 315, which looks the same because
    // the arrow is unchanged by a half turn.
    return found == 2 ? sum / 2 : sum;
}

void VXResizeView::updateForLocation(const QPointF &point)
{
    m_resizeSides = sidesAtLocation(point);
    // The signs make outward movement positive: moving the pointer left by 10 on the left side is
    // -10 * -1 = 10 of growth.
    m_factors = {(m_resizeSides & Left) ? -1.0 : (m_resizeSides & Right) ? 1.0 : 0.0,
                 (m_resizeSides & Bottom) ? -1.0 : (m_resizeSides & Top) ? 1.0 : 0.0};
}

void VXResizeView::updateCursorForLocation(const QPointF &point, double rotation)
{
    const double angle = angleForLocation(point) + rotation;
    // A new cursor is built only when the rounded turn differs, so the cached one keeps its
    // identity and setCurrentCursor can return early. The second test covers the first call, when
    // there is no cursor yet.
    if (VXGlyphCursor::roundedAngle(angle - m_lastCursorAngle) != 0 || !m_lastCursor) {
        m_lastCursorAngle = VXGlyphCursor::roundedAngle(angle);
        m_lastCursor = cursorForAngle(m_lastCursorAngle);
    }
    // The pointer shows the arrow over the sides under it, not those of the last press.
    setCurrentCursor(sidesAtLocation(point) != 0 ? m_lastCursor : std::nullopt);
}

// Gives the middle that is left inside the bands; a side that is not allowed has no band. With all
// sides allowed, a 100 by 60 view gives (10, 10, 80, 40).
QRectF VXResizeView::innerRect() const
{
    const double l = (m_allowedSides & Left) ? 10 : 0;
    const double b = (m_allowedSides & Bottom) ? 10 : 0;
    const double r = (m_allowedSides & Right) ? 10 : 0;
    const double t = (m_allowedSides & Top) ? 10 : 0;
    return QRectF(l, b, width() - l - r, height() - b - t);
}

// In the middle only child widgets can take the point, and the view itself steps aside. In the
// band the view wins even over a child lying there, since its children are not asked.
QWidget *VXResizeView::hitTest(const QPointF &point)
{
    const QPointF p = flipped(point);
    if (innerRect().contains(p)) {
        QWidget *answer = View::hitTest(point);
        return answer == this ? nullptr : answer;
    }
    return bounds().contains(p) ? this : nullptr;
}

QPointF VXResizeView::upward(const Event &event) const
{
    return flipped(event.locationInView);
}

void VXResizeView::report(const QSizeF &change, VXResizeViewDelegate::Phase phase)
{
    // The delegate is stored as a QObject, so this casts across to the interface; a null or
    // unrelated object simply gets no report.
    if (auto *delegate = dynamic_cast<VXResizeViewDelegate *>(m_delegate.data()))
        delegate->resizeViewDidResize(this, m_resizeSides, change, phase);
}

void VXResizeView::mouseDown(const Event &event)
{
    m_orgLocation = upward(event);
    updateForLocation(m_orgLocation);
    // Kept as distances from the dragged edges.
    if (m_resizeSides & Right)
        m_orgLocation.rx() = width() - m_orgLocation.x();
    // Measuring from the dragged edge lets the stored value survive a change of size. In a view
    // 200 wide, a press on Right at x 195 is kept as 5.
    if (m_resizeSides & Top)
        m_orgLocation.ry() = height() - m_orgLocation.y();
    report({0, 0}, VXResizeViewDelegate::Phase::Pressed);
}

// With that 5 stored, a pointer at 205 is compared with 200 - 5 = 195 and reports 10. Once the
// delegate has widened the view to 210 the reference is 205, so a still pointer reports 0. Without
// that resize the same 10 would be reported again.
void VXResizeView::mouseDragged(const Event &event)
{
    const QPointF p = upward(event);
    const double referenceX = (m_resizeSides & Left) ? m_orgLocation.x() : width() - m_orgLocation.x();
    const double referenceY = (m_resizeSides & Bottom) ? m_orgLocation.y() : height() - m_orgLocation.y();
    QSizeF change((p.x() - referenceX) * m_factors.x(), (p.y() - referenceY) * m_factors.y());
    if (!(m_resizeSides & (Left | Right)))
        change.setWidth(0);
    if (!(m_resizeSides & (Top | Bottom)))
        change.setHeight(0);
    report(change, VXResizeViewDelegate::Phase::Dragged);
}

void VXResizeView::mouseUp(const Event &)
{
    // The sides of the press are still set here and stay readable until the next press replaces
    // them.
    report({0, 0}, VXResizeViewDelegate::Phase::Released);
}

void VXResizeView::mouseMoved(const Event &event)
{
    const QPointF p = upward(event);
    // This middle ignores the allowed sides; over an edge that is not allowed, the side lookup
    // below yields no cursor.
    if (VXRectOutset(bounds(), -10).contains(p) || !bounds().contains(p)) {
        setCurrentCursor(std::nullopt);
        return;
    }
    updateCursorForLocation(p, QVXExtension::globalLayerRotation(layer()));
}

void VXResizeView::mouseEntered(const Event &event)
{
    mouseMoved(event);
}

void VXResizeView::mouseExited(const Event &)
{
    setCurrentCursor(std::nullopt);
}

void VXResizeView::updateTrackingAreas()
{
    // Removed first so that a repeated call does not stack areas of the same name, and so that a
    // view without a parent or under remote control ends up with none.
    removeTrackingArea(resizeTrackingName);
    if (!parentWidget() || m_isRemoteControlled)
        return;
    TrackingArea area;
    area.rect = bounds();
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::MouseMoved
        | TrackingArea::ActiveInKeyWindow;
    area.name = resizeTrackingName;
    addTrackingArea(area);
    setMouseTracking(true);
    // The pointer may already rest on a side: show its cursor at once.
    Event update;
    update.type = Event::Type::MouseMoved;
    update.locationInView = mapFromGlobal(QCursor::pos()).toPointF();
    update.locationInWindow = window()->mapFromGlobal(QCursor::pos()).toPointF();
    update.modifierFlags = QGuiApplication::keyboardModifiers();
    update.trackingName = resizeTrackingName;
    mouseMoved(update);
}

// Odd-even filling leaves a line one point wide between the two rectangles. Inside both the count
// is two, so empty; a tab there makes it three and is filled.
QPainterPath VXResizeView::framePath() const
{
    const double w = width();
    const double h = height();
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(VXRectOutset(bounds(), -5));
    path.addRect(VXRectOutset(bounds(), -4));
    // Tabs: open shapes hanging from the top edge and rising from the bottom edge.
    if (m_tabWidth >= 4) {
        // For a width of 200 and a tab of 60 the tab runs from 70 to 130. The arcs round its two
        // lower corners, so it needs at least the 4 points of one arc.
        const double left = (w - m_tabWidth) / 2;
        const double right = (w + m_tabWidth) / 2;
        path.moveTo(left, h - 5);
        // Qt counts angles the other way round when y runs up.
        path.arcTo(QRectF(left, h - 26, 4, 4), 180, -90);
        path.arcTo(QRectF(right - 4, h - 26, 4, 4), 90, -90);
        path.lineTo(right, h - 5);
    }
    if (m_bottomTabWidth >= 4) {
        const double left = (w - m_bottomTabWidth) / 2;
        const double right = (w + m_bottomTabWidth) / 2;
        path.moveTo(left, 5);
        path.arcTo(QRectF(left, 19, 4, 4), 180, 90);
        path.arcTo(QRectF(right - 4, 19, 4, 4), 270, 90);
        path.lineTo(right, 5);
    }
    return path;
}

// Each circle is 7 wide and starts 1 from the edge, so its centre lies at 4.5, the middle of the
// frame line. A corner needs both of its sides allowed.
QList<QRectF> VXResizeView::handleRects() const
{
    const double w = width();
    const double h = height();
    const unsigned s = m_allowedSides;
    QList<QRectF> rects;
    const auto add = [&rects](bool allowed, double x, double y) {
        if (allowed)
            rects.append(QRectF(x, y, 7, 7));
    };
    add((s & Left) && (s & Bottom), 1, 1);
    add((s & Left) && (s & Top), 1, h - 8);
    add((s & Right) && (s & Top), w - 8, h - 8);
    add((s & Right) && (s & Bottom), w - 8, 1);
    add(s & Left, 1, h / 2 - 3.5);
    add(s & Top, w / 2 - 3.5, h - 8);
    add(s & Right, w - 8, h / 2 - 3.5);
    add(s & Bottom, w / 2 - 3.5, 1);
    return rects;
}

void VXResizeView::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Flips the painter so that the y-up paths can be used as they are.
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPainterPath frame = framePath();
    QPainterPath handles;
    for (const QRectF &rect : handleRects())
        handles.addEllipse(rect);
    if (m_highlighted) {
        // The glow: the shapes blurred in the highlight colour under the white.
        QColor glow = VXGlyphCursor::glowColor();
        // The three strokes overlap, so opacity falls off outwards: about 0.73 next to the line
        // where all three lie, 0.58 under two and 0.35 under the widest alone.
        for (int width = 6; width >= 2; width -= 2) {
            glow.setAlphaF(0.35f);
            painter.strokePath(frame, QPen(glow, width));
            painter.strokePath(handles, QPen(glow, width));
        }
    }
    // Filling twice strengthens the antialiased edges: a pixel half covered ends up 75 percent
    // white.
    painter.fillPath(frame, Qt::white);
    painter.fillPath(frame, Qt::white);
    painter.fillPath(handles, Qt::white);
    painter.restore();
}

// Only x is set; y stays as the content's owner placed it. A content 50 wide in a view 200 wide
// goes to 75.
void VXResizeView::centreTabContents()
{
    for (QWidget *content : {m_topTabContent.data(), m_bottomTabContent.data()}) {
        if (content && content->parentWidget())
            content->move(int(std::lround(content->parentWidget()->width() / 2.0 - content->width() / 2.0)), content->y());
    }
}

void VXResizeView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    centreTabContents();
}

bool VXResizeView::event(QEvent *event)
{
    // Leaving a window takes this view's hint and cursor out of it.
    if (event->type() == QEvent::ParentAboutToChange && m_lastWindow) {
        // This event comes before the parent changes. Forgetting the cursor as well matters,
        // because an equal cursor would otherwise be taken as already shown in the new window.
        withdrawFromWindow();
        m_currentCursor.reset();
    }
    return View::event(event);
}
