/*
 * Builds the connector's paths anew at each painting from the stored points, directions and head
 * size. linePath lets lineEnd shift each end that has a head, then routes the line by whether each
 * direction is odd (sideways) or even (up or down), while headPath places a unit triangle by a
 * transform. drawRect flips the painter so that these y-up paths land upright, strokes the line
 * and fills the heads over it in the same colour.
 */
#include "library/views/VXArrowView.h"

#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QTransform>

namespace {

bool hasHead(int direction)
{
    return direction >= 0 && direction < 4;
}

// A unit head pointing up, made once.
const QPainterPath &unitHead()
{
    static const QPainterPath head = [] {
        QPainterPath path;
        path.moveTo(0, 0.5);
        path.lineTo(0.5, -0.5);
        path.lineTo(-0.5, -0.5);
        path.closeSubpath();
        return path;
    }();
    return head;
}

// How far an end moves for a head of that direction, in head lengths.
QPointF directionShift(int direction)
{
    if (direction % 2 == 1)
        return {-(direction - 2.0), 0};
    return {0, -(direction - 1.0)};
}

}  // namespace

VXArrowView::VXArrowView(QWidget *parent)
    : View(parent), m_color(platform::foundation::Color::calibratedWhite(1, 1))
{
}

void VXArrowView::setFromPoint(const QPointF &point)
{
    m_fromPoint = point;
    setNeedsDisplay();
}

QPointF VXArrowView::center() const
{
    // Each axis is judged by itself, and 0 counts as a given coordinate: (-1, 30) in a view 200
    // wide answers (100, 30).
    return {m_center.x() < 0 ? width() / 2.0 : m_center.x(), m_center.y() < 0 ? height() / 2.0 : m_center.y()};
}

QPointF VXArrowView::lineEnd(QPointF point, int direction) const
{
    if (hasHead(direction))
        point += directionShift(direction) * m_headSize.height();
    return point;
}

QPainterPath VXArrowView::linePath() const
{
    const QPointF start = lineEnd(m_fromPoint, m_fromDirection);
    const QPointF end = lineEnd(m_toPoint, m_toDirection);
    // Only the parity matters here, so a direction without a head still steers the line: 4 leaves
    // vertically, 5 sideways.
    const bool fromOdd = m_fromDirection % 2 == 1;
    const bool toOdd = m_toDirection % 2 == 1;
    QPointF control1;
    QPointF control2;
    // One end runs sideways and the other vertically, so a single corner joins them and both
    // controls share it.
    if (fromOdd != toOdd) {
        control1 = control2 = fromOdd ? QPointF(end.x(), start.y()) : QPointF(start.x(), end.y());
    } else {
        const QPointF c = center();
        // Both ends run along one axis, so the line crosses over at the centre: sideways from (0,
        // 0) to (100, 40) with the centre at x 50, it bends at (50, 0) and (50, 40).
        control1 = fromOdd ? QPointF(c.x(), start.y()) : QPointF(start.x(), c.y());
        control2 = fromOdd ? QPointF(c.x(), end.y()) : QPointF(end.x(), c.y());
    }
    QPainterPath path(start);
    if (m_curved) {
        path.cubicTo(control1, control2, end);
    } else {
        path.lineTo(control1);
        path.lineTo(control2);
        path.lineTo(end);
    }
    return path;
}

QPainterPath VXArrowView::headPath(const QPointF &point, int direction) const
{
    if (!hasHead(direction))
        return {};
    // Half a head length, because the unit head is centred on its origin. With direction 1, length
    // 10 and the point (100, 50), the centre is (105, 50) and the tip touches the point.
    const QPointF place = point + directionShift(direction) * m_headSize.height() * 0.5;
    // QTransform turns by the usual maths: counter-clockwise with y up.
    QTransform transform;
    // QTransform applies the last call first: the head is sized while it still points up, then
    // turned, then moved. Scaling after the turn would swap width and length for sideways heads.
    transform.translate(place.x(), place.y());
    transform.rotate(direction * 90.0);
    transform.scale(m_headSize.width(), m_headSize.height());
    return transform.map(unitHead());
}

void VXArrowView::drawRect(QPainter &painter, const QRectF &)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, height());
    painter.scale(1, -1);
    const QColor colour = platform::imaging::toQColor(m_color);
    QPen pen(colour, m_width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter.strokePath(linePath(), pen);
    painter.fillPath(headPath(m_fromPoint, m_fromDirection), colour);
    painter.fillPath(headPath(m_toPoint, m_toDirection), colour);
    painter.restore();
}
