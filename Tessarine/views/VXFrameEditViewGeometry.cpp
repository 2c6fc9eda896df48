// VXFrameEditView's hit zones and the geometry of its drags, kept y up in view and target
// coordinates: where each operation can start, and the frame a drag makes with its snapping to
// guides and to named ratios. Events and drawing are in VXFrameEditView.cpp.
#include "Tessarine/views/VXFrameEditView.h"

#include "Tessarine/foundation/RectOperations.h"
#include "Tessarine/foundation/VXFrameInsideEditable.h"
#include "Tessarine/views/VXFrameEditDelegate.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace Tessarine {

namespace {

using Operation = VXFrameEditView::Operation;
using Position = VXFrameEditView::Position;
using Location = VXFrameEditView::Location;
using Kind = Position::Kind;

// Corrections no larger than this count as none. newFrame uses it both to ask whether a guide
// moved the frame at all and to ask whether that movement has a part along one of the frame's own
// axes.
constexpr double noOffset = 0.000001;

Position at(Kind kind, double offset = 0) { return {kind, offset}; }

Location zone(Kind x, Kind y, Operation operation) { return {at(x), at(y), operation}; }

QPointF rotated(const QPointF &point, const QPointF &centre, double angle)
{
    return rotationAbout(centre, angle).map(point);
}

} // namespace

// A zone is worked out one axis at a time: none spans the whole side, and the other kinds give a
// band one handle wide centred on a point, so zones on an edge lie half outside the frame. For a
// frame with y 100 and height 50 and a handle of 8, the rotation knob (maxOffset 20) is centred at
// 170 and covers 166 to 174, while the scale strip (minOffset 20) is centred at 80 and covers 76
// to 84.
QRectF VXFrameEditView::Location::rect(const QRectF &frame, double handle) const
{
    const auto span = [handle](const Position &position, double low, double length) -> std::pair<double, double> {
        double centre = 0;
        switch (position.kind) {
        case Kind::none: return {low, length};
        case Kind::maxOffset: centre = low + length + position.offset; break;
        case Kind::minOffset: centre = low - position.offset; break;
        case Kind::min: centre = low; break;
        case Kind::mid: centre = low + length / 2; break;
        case Kind::max: centre = low + length; break;
        }
        return {centre - handle / 2, handle};
    };
    const auto [x, width] = span(this->x, frame.x(), frame.width());
    const auto [y, height] = span(this->y, frame.y(), frame.height());
    return {x, y, width, height};
}

const std::vector<Location> &VXFrameEditView::cornerLocations()
{
    static const std::vector<Location> zones = {
        zone(Kind::min, Kind::min, Operation::resize(bottom | left)), zone(Kind::min, Kind::max, Operation::resize(top | left)),
        zone(Kind::max, Kind::max, Operation::resize(top | right)), zone(Kind::max, Kind::min, Operation::resize(right | bottom))};
    return zones;
}

const std::vector<Location> &VXFrameEditView::edgeMidLocations()
{
    static const std::vector<Location> zones = {
        zone(Kind::min, Kind::mid, Operation::resize(left)), zone(Kind::mid, Kind::max, Operation::resize(top)),
        zone(Kind::max, Kind::mid, Operation::resize(right)), zone(Kind::mid, Kind::min, Operation::resize(bottom))};
    return zones;
}

const std::vector<Location> &VXFrameEditView::handleLocations()
{
    static const std::vector<Location> zones = [] {
        std::vector<Location> all = cornerLocations();
        all.insert(all.end(), edgeMidLocations().begin(), edgeMidLocations().end());
        return all;
    }();
    return zones;
}

// Having none on one axis stretches each strip along its full side, so the strips also cover the
// corner squares. They must come after the corners in the zone list or a corner could not be
// grabbed.
const std::vector<Location> &VXFrameEditView::edgeStripLocations()
{
    static const std::vector<Location> zones = {
        zone(Kind::min, Kind::none, Operation::resize(left)), zone(Kind::none, Kind::max, Operation::resize(top)),
        zone(Kind::max, Kind::none, Operation::resize(right)), zone(Kind::none, Kind::min, Operation::resize(bottom))};
    return zones;
}

// These cover the same areas as the edge strips but move the frame. They are used when the target
// has inside content, because the interior then drags that content and can no longer move the
// frame.
const std::vector<Location> &VXFrameEditView::moveStripLocations()
{
    static const std::vector<Location> zones = {
        zone(Kind::min, Kind::none, Operation::resize(move)), zone(Kind::none, Kind::max, Operation::resize(move)),
        zone(Kind::max, Kind::none, Operation::resize(move)), zone(Kind::none, Kind::min, Operation::resize(move))};
    return zones;
}

const Location &VXFrameEditView::rotationKnobLocation()
{
    static const Location knob{at(Kind::mid), at(Kind::maxOffset, 20), Operation::of(Operation::Kind::rotation)};
    return knob;
}

const Location &VXFrameEditView::scaleStripLocation()
{
    static const Location strip{at(Kind::none), at(Kind::minOffset, 20), Operation::of(Operation::Kind::insideScale)};
    return strip;
}

// --- Zones ---

void VXFrameEditView::updateOperationLocations()
{
    // The order in which zones are added below is their priority, as operationAt takes the first
    // one that contains the point. Small zones therefore go before the strips, and the strips
    // before the zone that covers the whole interior.
    m_operationLocations.clear();
    if (!m_target)
        return;
    if (m_allowsFrameEditing)
        m_operationLocations = cornerLocations();
    const auto append = [this](const std::vector<Location> &zones) {
        m_operationLocations.insert(m_operationLocations.end(), zones.begin(), zones.end());
    };
    if (insideEditable()) {
        if (m_allowsFrameEditing) {
            append(edgeMidLocations());
            append(moveStripLocations());
        }
        // Dragging and scaling the inside content stay available when frame editing is off. The
        // interior zone overlaps the inner half of each handle and strip, so it has to follow
        // them.
        m_operationLocations.push_back(zone(Kind::none, Kind::none, Operation::of(Operation::Kind::insideDrag)));
        m_operationLocations.push_back(scaleStripLocation());
    } else if (m_allowsFrameEditing) {
        append(edgeStripLocations());
        m_operationLocations.push_back(zone(Kind::none, Kind::none, Operation::resize(move)));
    }
    // With 8-unit handles the knob lies 16 to 24 units beyond the frame's maximum y, where the
    // other zones reach only 4 units out, so being last costs it nothing.
    if (rotatable() && m_allowsFrameEditing)
        m_operationLocations.push_back(rotationKnobLocation());
}

void VXFrameEditView::targetAllowEditingDidChange()
{
    updateOperationLocations();
    setNeedsDisplay();
}

// This is more than a query: a hit on the ring stores the starting angle and the content's
// rotation for the turn that may follow. Calling it again with a point on the ring replaces both
// values.
std::optional<Operation> VXFrameEditView::operationAt(const QPointF &point, const QRectF &frame, double handle)
{
    if (const VXFrameInsideEditable *inside = insideEditable()) {
        const QPointF c = frame.center();
        const double r = std::min(frame.width(), frame.height()) / 4;
        // The ring is centred in the frame with a radius of a quarter of the shorter side, and is
        // tested before the zones because the interior zone would otherwise swallow it. For a 200
        // by 100 frame and a handle of 8 it takes distances between 17 and 33. When the radius is
        // smaller than the handle it becomes a full disc that includes the centre.
        if (std::abs(r - std::hypot(point.x() - c.x(), point.y() - c.y())) < handle) {
            m_orgInsideAngle = std::atan2(point.y() - c.y(), point.x() - c.x());
            m_orgInsideRotation = inside->insideRotation();
            return Operation::of(Operation::Kind::insideRotation);
        }
    }
    for (const Location &location : m_operationLocations) {
        if (location.rect(frame, handle).contains(point))
            return location.operation;
    }
    return std::nullopt;
}

// --- Geometry ---

QRectF VXFrameEditView::resizedFrame(Sides sides, const QPointF &delta, double rotation, const QRectF &frame)
{
    // The frame is stored unturned and shown turned about its own centre, so changing its size
    // also shifts the point it turns about. To keep the opposite corner still, two opposite
    // corners are placed where they appear on the page, the dragged one gets the delta, and both
    // are turned back about their new midpoint.
    const QPointF c = frame.center();
    const auto r = [&](double x, double y) { return rotated(QPointF(x, y), c, rotation); };
    QPointF a, b;
    // These two corners lie on the other diagonal from the one used below, so they need their own
    // pair of points. With no rotation, dragging right and bottom of (0, 0, 100, 50) by (10, -5)
    // gives corners (110, -5) and (0, 50), hence the frame (0, -5, 110, 55).
    if (sides == (left | top)) {
        a = r(frame.right(), frame.top());
        b = r(frame.left(), frame.bottom()) + delta;
    } else if (sides == (right | bottom)) {
        a = r(frame.right(), frame.top()) + delta;
        b = r(frame.left(), frame.bottom());
    } else {
        // In y-up terms QRectF's top() is the minimum y and bottom() the maximum.
        a = r(frame.left(), frame.top()) + ((sides & (bottom | left | move)) ? delta : QPointF());
        b = r(frame.right(), frame.bottom()) + ((sides & (top | right | move)) ? delta : QPointF());
    }
    const QPointF middle = (a + b) / 2;
    const QPointF a2 = rotated(a, middle, -rotation);
    const QPointF b2 = rotated(b, middle, -rotation);
    // Taking minimum and absolute difference keeps the size from going negative when a corner is
    // dragged past the opposite one; the frame comes out on the other side instead.
    return {std::min(a2.x(), b2.x()), std::min(a2.y(), b2.y()), std::abs(a2.x() - b2.x()), std::abs(a2.y() - b2.y())};
}

QRectF VXFrameEditView::adjustedByRatio(Sides sides, const QRectF &frame, const QPointF &delta, double rotation)
{
    // The delta is a movement of the dragged side, as ratioSnap returns it, so left and bottom
    // grow the frame when it is negative. Moving left by -10 turns (0, 0, 100, 50) into (-10, 0,
    // 110, 50).
    const double fx = (sides & right) ? 1 : (sides & left) ? -1 : 0;
    const double fy = (sides & top) ? 1 : (sides & bottom) ? -1 : 0;
    double ox = 0, oy = 0;
    if (sides & move) {
        ox = oy = 1;
    } else {
        ox = ((sides & left) && !(sides & right)) ? 1 : 0;
        oy = ((sides & bottom) && !(sides & top)) ? 1 : 0;
    }
    QRectF adjusted(frame.x() + ox * delta.x(), frame.y() + oy * delta.y(), frame.width() + fx * delta.x(),
                    frame.height() + fy * delta.y());
    // The side that did not move keeps its place on the page.
    const QPointF shift = adjusted.center() - frame.center();
    // The centre's shift was computed along the unturned axes. Turning that shift by the rotation
    // makes the centre travel along the frame's own axes, which holds the opposite side still; at
    // rotation 0 this adds nothing.
    adjusted.translate(rotated(shift, QPointF(), rotation) - shift);
    return adjusted;
}

std::optional<QPointF> VXFrameEditView::ratioSnap(Sides sides, const QSizeF &size, double tolerance) const
{
    const Sides horizontal = sides & (left | right);
    const Sides vertical = sides & (top | bottom);
    if ((sides & move) || (!horizontal && !vertical))
        return std::nullopt;
    const double w = size.width(), h = size.height();
    std::optional<QSizeF> best;
    double bestDeviation = tolerance;
    for (const auto &[ratio, name] : m_ratios) {
        // A corner keeps the area and changes both lengths, while a single side keeps the length
        // it does not control. A left drag at 95 by 60 with a ratio of 1.5 gives 90 by 60, a
        // deviation of 5.
        QSizeF candidate;
        if (horizontal && vertical)
            candidate = QSizeF(std::sqrt(w * h) * std::sqrt(ratio), std::sqrt(w * h) / std::sqrt(ratio));
        else if (horizontal)
            candidate = QSizeF(ratio * h, h);
        else
            candidate = QSizeF(w, w / ratio);
        const double deviation = std::max(std::abs(candidate.width() - w), std::abs(candidate.height() - h));
        // The comparison is strict, so a candidate exactly at the tolerance is refused and the
        // earlier of two equally close ratios wins.
        if (deviation < bestDeviation) {
            bestDeviation = deviation;
            best = candidate;
        }
    }
    if (!best)
        return std::nullopt;
    double dw = best->width() - w, dh = best->height() - h;
    // The size change becomes a movement of the side: narrowing by 5 from the left means the left
    // side moves by +5.
    if (horizontal == left)
        dw = -dw;
    if (vertical == bottom)
        dh = -dh;
    return QPointF(dw, dh);
}

std::optional<QString> VXFrameEditView::ratioName(double ratio) const
{
    for (const auto &[named, name] : m_ratios) {
        // The match holds while the two differ by less than 0.0005, so 1.333 finds a ratio of 4/3
        // but 1.332 does not. The first match in the list wins.
        if (std::lround((named - ratio) * 1000) == 0)
            return name;
    }
    return std::nullopt;
}

// Guides are tried first and named ratios second, always starting from the drag's first frame and
// the whole mouse movement. Moving the frame counts as a resize with the move side; other
// operations return the start frame unchanged.
QRectF VXFrameEditView::newFrame(const QRectF &start, const QPointF &mouseDelta)
{
    if (m_frameOperation.kind != Operation::Kind::resize)
        return start;
    const Sides sides = m_frameOperation.sides;
    const double theta = targetRotation();
    const QPointF xAxis(std::cos(theta), std::sin(theta));
    const QPointF yAxis(-std::sin(theta), std::cos(theta));
    // A side's handle moves along the axis across that side only; a corner's moves freely.
    const bool alongAxis = sides == top || sides == bottom || sides == left || sides == right;
    const QPointF edgeAxis = (sides == top || sides == bottom) ? yAxis : xAxis;
    // resizedFrame adds the delta to a corner, so without this projection a side's handle would
    // change the other length too. On the right side of an unturned frame, (10, 7) becomes (10,
    // 0).
    const auto projected = [alongAxis, edgeAxis](const QPointF &d) {
        return alongAxis ? edgeAxis * QPointF::dotProduct(edgeAxis, d) : d;
    };
    const QRectF f = resizedFrame(sides, projected(mouseDelta), theta, start);
    // The snap distance is set in view units and the frame is in target units, so a distance of 10
    // at scale 2 reaches 5 target units.
    const double tolerance = m_maxSnap / m_scale;

    // Shift switches off the guides only; the ratio snapping at the end still applies.
    if (m_delegate && !shiftDown()) {
        QList<QPointF> points;
        const double minX = f.left(), maxX = f.right(), minY = f.top(), maxY = f.bottom();
        if (sides & move)
            points = {{minX, minY}, {minX, maxY}, {maxX, minY}, {maxX, maxY}, f.center()};
        else if (sides == (left | top))
            points = {{minX, maxY}};
        else if (sides == (left | bottom))
            points = {{minX, minY}};
        else if (sides == left)
            points = {{minX, f.center().y()}};
        else if (sides == (right | top))
            points = {{maxX, maxY}};
        else if (sides == (right | bottom))
            points = {{maxX, minY}};
        else if (sides == right)
            points = {{maxX, f.center().y()}};
        else if (sides == top)
            points = {{f.center().x(), maxY}};
        else if (sides == bottom)
            points = {{f.center().x(), minY}};
        QList<double> xs, ys;
        for (const QPointF &point : points) {
            // The points were picked on the unturned frame, so they are turned to where the user
            // sees them before being compared with guides.
            const QPointF turned = rotated(point, f.center(), theta);
            xs << turned.x();
            ys << turned.y();
        }
        const double dx = points.isEmpty() ? 0 : m_delegate->frameEditViewSnapX(*this, xs, m_frameOperation, tolerance).value_or(0);
        const double dy = points.isEmpty() ? 0 : m_delegate->frameEditViewSnapY(*this, ys, m_frameOperation, tolerance).value_or(0);
        if (std::abs(dx) > noOffset || std::abs(dy) > noOffset) {
            const QPointF offset = projected(QPointF(dx, dy));
            Sides ratioSides = 0;
            // A ratio may then adjust only a length the guide left alone, so that the frame stays
            // on the guide. If a guide shifts the top right corner of an unturned frame by (0, 3),
            // only the right side may follow a ratio; if it shifts both axes, neither may.
            if (std::abs(std::cos(theta) * offset.x() + std::sin(theta) * offset.y()) <= noOffset)
                ratioSides = sides & (left | right);
            else if (std::abs(std::cos(theta) * offset.y() - std::sin(theta) * offset.x()) <= noOffset)
                ratioSides = sides & (top | bottom);
            const QRectF f2 = resizedFrame(sides, offset, theta, f);
            if (m_snapToRatio && ratioSides) {
                if (const std::optional<QPointF> delta = ratioSnap(ratioSides, f2.size(), tolerance))
                    return adjustedByRatio(ratioSides, f2, *delta, theta);
            }
            return f2;
        }
    }
    if (m_snapToRatio) {
        if (const std::optional<QPointF> delta = ratioSnap(sides, f.size(), tolerance))
            return adjustedByRatio(sides, f, *delta, theta);
    }
    return f;
}

// The strip is split at a quarter of its length, where the scale is 1; the part below runs down to
// maxZoomOut and the part above up to maxZoomIn. With limits 0.3 and 8, a fraction of 0.125 gives
// 0.65 and 0.625 gives 4.5.
double VXFrameEditView::insideScaleAt(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    if (t < 0.25)
        return 1 - (0.25 - t) * 4 * (1 - m_maxZoomOut);
    return 1 + (t - 0.25) / 0.75 * (m_maxZoomIn - 1);
}

// This inverts insideScaleAt, so 4.5 returns to 0.625, and scales beyond the limits stop at the
// ends of the strip. Both limits must differ from 1, as each branch divides by that difference.
double VXFrameEditView::sliderPosition(double insideScale) const
{
    if (insideScale < 1)
        return std::max(0.0, (1 - (1 - insideScale) / (1 - m_maxZoomOut)) * 0.25);
    return std::min(1.0, (insideScale - 1) / (m_maxZoomIn - 1) * 0.75 + 0.25);
}

double VXFrameEditView::snappedAngle(double angle) const
{
    if (!(m_snapAngle > 0))
        return angle;
    // With a step of 0.1, an angle of 0.26 is 2.6 steps and becomes 0.3; exact halves round away
    // from zero.
    return m_snapAngle * std::round(angle / m_snapAngle);
}

} // namespace Tessarine
