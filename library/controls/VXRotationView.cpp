/*
 * Turns drags around a ring into angle changes and scale factors, and picks the cursor for the
 * ring. Points are flipped to y up, taken relative to the centre and converted by
 * rotationForLocation; hit testing, cursor choice and dragging all build on that result. A press
 * stores the starting polar position, and later drags report totals against it, not steps. The
 * conversion also records the last known angle, which is why even the hit test changes state.
 */
#include "library/controls/VXRotationView.h"

#include "library/interface/VXCursorStack.h"
#include "library/interface/VXGlyphCursor.h"
#include "library/interface/VXHintController.h"
#include "library/interface/ViewAndLayoutHelpers.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/RectangleFunctions.h"
#include "library/resources/VXColor.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/QColorBridge.h"

#include <QEvent>
#include <QPainter>

#include <cmath>
#include <limits>
#include <numbers>

using platform::appkit::Event;
using platform::appkit::TrackingArea;

namespace {

const QString rotationTrackingName = QStringLiteral("VXRotationView");

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

}  // namespace

// Infinity equals no rounded angle, so the cursor angle reads as unset until a cursor has been
// built.
VXRotationView::VXRotationView(QWidget *parent)
    : View(parent), m_lastCursorAngle(std::numeric_limits<double>::infinity())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

VXRotationView::~VXRotationView()
{
    removeTrackingArea(rotationTrackingName);
}

const QPainterPath &VXRotationView::rotateGlyph()
{
    static const QPainterPath glyph = VXGlyphCursor::glyph(
        {{1, 7}, {3, 5}, {3, 7}, {12, 7}, {12, 5}, {14, 7}, {14, 8}, {12, 10}, {12, 8}, {3, 8}, {3, 10}, {1, 8}});
    return glyph;
}

// Four arrow heads, one on each side. The outline maps onto itself after a quarter turn about
// (7.5, 7.5), so it looks the same at each of the four rescale arrows.
const QPainterPath &VXRotationView::rescaleGlyph()
{
    static const QPainterPath glyph = VXGlyphCursor::glyph(
        {{1, 7}, {3, 5}, {3, 7}, {7, 7}, {7, 3}, {5, 3}, {7, 1}, {8, 1}, {10, 3}, {8, 3}, {8, 7}, {12, 7}, {12, 5}, {14, 7},
         {14, 8}, {12, 10}, {12, 8}, {8, 8}, {8, 12}, {10, 12}, {8, 14}, {7, 14}, {5, 12}, {7, 12}, {7, 8}, {3, 8},
         {3, 10}, {1, 8}});
    return glyph;
}

// Half the mean of width and height, less 5, then reduced by a percentage. A 200 by 200 view gives
// 95, and a reduction of 20 makes that 76.
double VXRotationView::radius() const
{
    const double r0 = (width() + height()) / 4.0 - 5;
    return r0 - r0 * m_radiusReduction / 100;
}

void VXRotationView::setShowCenterArea(bool show)
{
    m_showCenterArea = show;
    setNeedsDisplay();
}

void VXRotationView::setFillColorName(const QString &description)
{
    m_fillColorName = description;
    m_fillColor = VXColor::colorFromDescription(description);
}

void VXRotationView::setPatternName(const QString &name)
{
    m_patternName = name;
    m_pattern = QVXExtension::imageNamed(platform::foundation::Bundle::main(), name);
    setNeedsDisplay();
}

void VXRotationView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void VXRotationView::setIsRemoteControlled(bool remote)
{
    m_isRemoteControlled = remote;
    // Applies the flag at once: the tracking area is removed or installed here without waiting for
    // another layout change.
    updateTrackingAreas();
}

VXRotationViewDelegate *VXRotationView::delegateObject() const
{
    return dynamic_cast<VXRotationViewDelegate *>(m_delegate.data());
}

// Asked afresh on each use, so a delegate may change its answer while the view is showing.
bool VXRotationView::answersRescale() const
{
    const VXRotationViewDelegate *delegate = delegateObject();
    return delegate && delegate->answersRescale();
}

// The arc cosine gives only 0 to 180, so the sign of y picks the half: (0, -10) becomes -90. The
// clamp keeps a rounding error from pushing the ratio past 1, where the result would be no number.
// The smallest distance of 0.001 keeps later divisions by it finite.
VXRotationView::Polar VXRotationView::rotationForLocation(const QPointF &v)
{
    const double length = std::hypot(v.x(), v.y());
    if (length > 0) {
        const double angle = degrees(std::acos(std::clamp(v.x() / length, -1.0, 1.0)));
        m_lastAngle = v.y() < 0 ? -angle : angle;
    }
    return {std::max(length, 0.001), m_lastAngle};
}

// Folds the angle onto the nearest multiple of 90 and compares it with 7 points of arc. At
// distance 95 the limit is about 4.2 degrees, so -88, which is 2 off, is near and 80 is not.
bool VXRotationView::isNearRescaleArrow(const Polar &polar)
{
    const double m = std::fmod(std::abs(polar.angle), 90.0);
    return std::min(m, 90 - m) <= degrees(7 / polar.distance);
}

QCursor VXRotationView::cursorForAngle(double angle) const
{
    // m_isRescaling keeps the four-way arrow for a rescale drag after the pointer has left the
    // arrow where it began.
    const bool rescale = (m_showRescaling || m_isRescaling) && answersRescale();
    // The glyph lies horizontally, so a quarter turn more sets it along the ring instead of along
    // the radius.
    return VXGlyphCursor::cursor(rescale ? rescaleGlyph() : rotateGlyph(), angle + 90);
}

// Both limits are included: with a radius of 95 the band runs from 87 to 103.
bool VXRotationView::ringContains(const QPointF &point)
{
    const double d = rotationForLocation(point - centre()).distance;
    return radius() - 8 <= d && d <= radius() + 8;
}

// Child widgets keep their own hits. Only an answer of the view itself is narrowed to the ring, so
// presses inside the circle or in the corners go through.
QWidget *VXRotationView::hitTest(const QPointF &point)
{
    QWidget *answer = View::hitTest(point);
    if (answer != this)
        return answer;
    return ringContains(flipped(point)) ? this : nullptr;
}

std::optional<QCursor> VXRotationView::cursorForLocation(const QPointF &point)
{
    // The point has y up while hitTest expects y down, hence the flip back. A child lying over the
    // ring also gives no cursor here.
    if (hitTest(flipped(point)) != this)
        return std::nullopt;
    m_baseRotation = QVXExtension::globalLayerRotation(layer());
    const Polar polar = rotationForLocation(point - centre());
    // The layer rotation goes into the cursor angle only. The arrows turn together with the view,
    // so nearness is tested on the unrotated angle.
    const double angle = VXGlyphCursor::roundedAngle(polar.angle + m_baseRotation);
    const bool near = isNearRescaleArrow(polar);
    // Both angles are rounded results, so comparing them exactly works, and small moves reuse the
    // cached cursor.
    if (angle == m_lastCursorAngle && near == m_showRescaling && m_lastCursor)
        return m_lastCursor;
    // Has to be set before cursorForAngle, which reads it to choose the glyph.
    m_showRescaling = near;
    m_lastCursor = cursorForAngle(angle);
    m_lastCursorAngle = angle;
    return m_lastCursor;
}

void VXRotationView::setCurrentCursor(const std::optional<QCursor> &cursor)
{
    const QVariant key = QVariant::fromValue(static_cast<QObject *>(this));
    if (cursor) {
        // Remembered so that a later withdrawal reaches the window that got the entries, even if
        // the view sits in another one by then.
        m_cursorWindow = window();
        if (!m_hint.isEmpty())
            VXHintController::sendHint(m_hint, key, m_cursorWindow);
        VXCursorStack::pushCursor(cursor, key, m_cursorWindow);
    } else if (m_cursorWindow) {
        VXHintController::removeHintForKey(key, m_cursorWindow);
        VXCursorStack::popCursorForKey(key, m_cursorWindow);
    }
}

void VXRotationView::reportChange(bool inProgress)
{
    VXRotationViewDelegate *delegate = delegateObject();
    if (!delegate)
        return;
    // The angle is reported for each kind of drag; one begun at a rescale arrow reports the factor
    // in addition. The delegate's answer is checked again because m_isRescaling depends on the
    // press position alone.
    if (delegate->answersRotation())
        delegate->rotationViewDidRotateTo(this, m_changeRotation, inProgress);
    if (m_isRescaling && delegate->answersRescale())
        delegate->rotationViewDidResizeTo(this, m_changeScale, inProgress);
}

void VXRotationView::mouseDown(const Event &event)
{
    m_startCoord = rotationForLocation(flipped(event.locationInView) - centre());
    m_isRescaling = isNearRescaleArrow(m_startCoord);
    // Neutral values, so that a release without any drag reports no change.
    m_changeScale = 1;
    m_changeRotation = 0;
}

void VXRotationView::mouseDragged(const Event &event)
{
    const QPointF p = flipped(event.locationInView);
    const Polar polar = rotationForLocation(p - centre());
    // Pressed at distance 95 and dragged to 190, the factor is 2. The angle difference is not
    // wrapped: going from 170 to -170 gives -340, the same direction as a turn of 20.
    m_changeScale = polar.distance / m_startCoord.distance;
    m_changeRotation = polar.angle - m_startCoord.angle;
    // Only logs; the large factor is still reported unchanged.
    if (m_changeScale > 10)
        platform::foundation::Log::line(QStringLiteral("Warning big values: %1, %2")
                                            .arg(m_changeRotation, 0, 'f', 6)
                                            .arg(m_changeScale, 0, 'f', 6),
                                        platform::foundation::Log::Level::Warning);
    reportChange(true);
    setNeedsDisplay();
    // Off the band this yields no cursor, so hint and arrow disappear during a drag until the
    // pointer is back on the ring.
    setCurrentCursor(cursorForLocation(p));
}

void VXRotationView::mouseUp(const Event &)
{
    // Repeats the totals of the last drag, as the release position is not read. The rescale flag
    // is cleared only afterwards, since reportChange needs it to send the final factor.
    reportChange(false);
    setNeedsDisplay();
    m_isRescaling = false;
}

void VXRotationView::mouseMoved(const Event &event)
{
    setCurrentCursor(cursorForLocation(flipped(event.locationInView)));
}

void VXRotationView::mouseEntered(const Event &event)
{
    mouseMoved(event);
}

void VXRotationView::mouseExited(const Event &)
{
    setCurrentCursor(std::nullopt);
}

void VXRotationView::updateTrackingAreas()
{
    removeTrackingArea(rotationTrackingName);
    if (m_isRemoteControlled)
        return;
    TrackingArea area;
    // The square is only a coarse area; the exact band is tested on each move by
    // cursorForLocation.
    area.rect = VXCenteredSquareInRect(bounds());
    area.options = TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::MouseMoved
        | TrackingArea::ActiveInKeyWindow;
    area.name = rotationTrackingName;
    addTrackingArea(area);
    setMouseTracking(true);
}

QPainterPath VXRotationView::rescaleHandlesPath() const
{
    const QPointF c = centre();
    const double r = radius();
    QPainterPath path;
    for (double angle : {45.0, 135.0, 225.0, 315.0}) {
        const double a = angle * std::numbers::pi / 180;
        path.addEllipse(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a)), 3.5, 3.5);
    }
    QPainterPath arrows;
    // Two heads along the x axis, each reaching from 3 to 13 points away from the origin, which is
    // placed on the ring.
    for (const QPolygonF &head : {QPolygonF{{-13, 0}, {-5, 4}, {-5, 1}, {-3, 1}, {-3, -1}, {-5, -1}, {-5, -4}},
                                  QPolygonF{{13, 0}, {5, 4}, {5, 1}, {3, 1}, {3, -1}, {5, -1}, {5, -4}}}) {
        arrows.addPolygon(head);
        // Filling closes an outline by itself, but the glow strokes it and would miss the last
        // edge.
        arrows.closeSubpath();
    }
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
        const double a = angle * std::numbers::pi / 180;
        QTransform place;
        place.translate(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        // The rotation acts on the heads before the translation, so they point inwards and
        // outwards along the radius. With the centre at 100 and a radius of 95, the pair at angle
        // 0 covers x 182 to 192 and 198 to 208.
        place.rotate(angle);
        path.addPath(place.map(arrows));
    }
    return path;
}

void VXRotationView::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, height());
    painter.scale(1, -1);
    const QPointF c = centre();
    const double r = radius();
    if ((m_fillColor.isValid() || !m_pattern.isNull()) && m_showCenterArea) {
        QPainterPath outside;
        // With odd-even filling the circle is cut out of the bounds, so colour and pattern cover
        // the area around the ring and leave its inside open.
        outside.setFillRule(Qt::OddEvenFill);
        outside.addRect(bounds());
        outside.addEllipse(c, r, r);
        painter.save();
        if (m_fillColor.isValid())
            painter.fillPath(outside, platform::imaging::toQBrush(m_fillColor));
        if (!m_pattern.isNull()) {
            // The clip is set before the rotation, so only the pattern is slanted and the opening
            // stays in place.
            painter.setClipPath(outside);
            painter.rotate(-30);
            // Larger than the bounds because the slant shifts them: in a 100 by 100 view the
            // corner (100, 100) falls at about (37, 137) in the turned coordinates.
            painter.fillRect(QRectF(-width(), -height(), 3 * width(), 3 * height()), QBrush(m_pattern));
        }
        painter.restore();
    }
    QPainterPath ring;
    ring.addEllipse(c, r, r);
    const bool arrows = answersRescale();
    const QPainterPath handles = arrows ? rescaleHandlesPath() : QPainterPath();
    if (m_highlighted) {
        QColor glow = VXGlyphCursor::glowColor();
        glow.setAlphaF(0.35f);
        for (int width = 6; width >= 2; width -= 2) {
            painter.strokePath(ring, QPen(glow, width));
            if (arrows)
                painter.strokePath(handles, QPen(glow, width));
        }
    }
    QPen pen(Qt::white, 1);
    // Dash lengths count in pen widths, so at width 1 this is 6 points on and 6 off. The glow
    // beneath has its own pens and stays solid.
    if (m_dashed)
        pen.setDashPattern({6, 6});
    painter.strokePath(ring, pen);
    painter.strokePath(ring, pen);
    if (arrows) {
        painter.fillPath(handles, Qt::white);
        painter.fillPath(handles, Qt::white);
    }
    painter.restore();
}

bool VXRotationView::event(QEvent *event)
{
    // The parent has not changed yet, so hint and cursor are taken out before the view leaves the
    // window that shows them.
    if (event->type() == QEvent::ParentAboutToChange && m_cursorWindow)
        setCurrentCursor(std::nullopt);
    return View::event(event);
}
