/*
 * Builds an outline as a list of elements and answers geometric questions about it. The adding
 * methods map their points once, on entry, so the stored coordinates are final. Drawing, the
 * outline's box and hit testing go through a QPainterPath built afresh on each call, while
 * copying, comparing and the control point box work on the elements directly.
 */
#include "Tessarine/vector/GraphicsPath.h"

#include <algorithm>

namespace Tessarine {

namespace {

// The number of leading slots in an element's points that carry meaning. Loops must stop there:
// the remaining slots are default points at (0,0) and would, for example, stretch a bounding box
// to the origin.
int pointCount(GraphicsPath::ElementKind kind)
{
    switch (kind) {
    case GraphicsPath::ElementKind::moveToPoint:
    case GraphicsPath::ElementKind::addLineToPoint:
        return 1;
    case GraphicsPath::ElementKind::addQuadCurveToPoint:
        return 2;
    case GraphicsPath::ElementKind::addCurveToPoint:
        return 3;
    case GraphicsPath::ElementKind::closeSubpath:
        break;
    }
    return 0;
}

}  // namespace

void GraphicsPath::move(QPointF to, const QTransform &transform)
{
    m_elements.append({ElementKind::moveToPoint, {transform.map(to)}});
}

void GraphicsPath::addLine(QPointF to, const QTransform &transform)
{
    m_elements.append({ElementKind::addLineToPoint, {transform.map(to)}});
}

void GraphicsPath::addQuadCurve(QPointF to, QPointF control, const QTransform &transform)
{
    // The end point comes first as an argument but is stored last, the order in which painterPath
    // hands the points to Qt.
    m_elements.append({ElementKind::addQuadCurveToPoint, {transform.map(control), transform.map(to)}});
}

void GraphicsPath::addCurve(QPointF to, QPointF control1, QPointF control2, const QTransform &transform)
{
    m_elements.append({ElementKind::addCurveToPoint, {transform.map(control1), transform.map(control2), transform.map(to)}});
}

void GraphicsPath::closeSubpath()
{
    m_elements.append({ElementKind::closeSubpath, {}});
}

void GraphicsPath::addRect(const QRectF &rect)
{
    move(rect.topLeft());
    addLine(rect.topRight());
    addLine(rect.bottomRight());
    addLine(rect.bottomLeft());
    // The close draws the fourth side, from the bottom left back to the top left.
    closeSubpath();
}

void GraphicsPath::addEllipse(const QRectF &rect)
{
    // The control distance that makes a quarter of a unit circle from one cubic curve.
    constexpr double kappa = 0.5522847498307936;
    // For a rectangle at (0,0) of 200 by 100 the centre is (100,50), kx about 55.2 and ky about
    // 27.6. The path starts at (200,50), and its first curve ends at (100,100) with controls
    // (200,77.6) and (155.2,100).
    const QPointF c = rect.center();
    const double rx = rect.width() / 2;
    const double ry = rect.height() / 2;
    const double kx = rx * kappa;
    const double ky = ry * kappa;
    move({c.x() + rx, c.y()});
    addCurve({c.x(), c.y() + ry}, {c.x() + rx, c.y() + ky}, {c.x() + kx, c.y() + ry});
    addCurve({c.x() - rx, c.y()}, {c.x() - kx, c.y() + ry}, {c.x() - rx, c.y() + ky});
    addCurve({c.x(), c.y() - ry}, {c.x() - rx, c.y() - ky}, {c.x() - kx, c.y() - ry});
    addCurve({c.x() + rx, c.y()}, {c.x() + kx, c.y() - ry}, {c.x() + rx, c.y() - ky});
    closeSubpath();
}

void GraphicsPath::addPath(const GraphicsPath &other, const QTransform &transform)
{
    m_elements.reserve(m_elements.size() + other.m_elements.size());
    // Each element is a copy, so mapping its points leaves the other path unchanged.
    for (Element element : other.m_elements) {
        for (int i = 0; i < pointCount(element.kind); ++i)
            element.points[i] = transform.map(element.points[i]);
        m_elements.append(element);
    }
}

GraphicsPath GraphicsPath::transformed(const QTransform &transform) const
{
    GraphicsPath path;
    path.addPath(*this, transform);
    return path;
}

QPainterPath GraphicsPath::painterPath(Qt::FillRule fillRule) const
{
    QPainterPath path;
    path.setFillRule(fillRule);
    for (const Element &element : m_elements) {
        const auto &p = element.points;
        switch (element.kind) {
        case ElementKind::moveToPoint:
            path.moveTo(p[0]);
            break;
        case ElementKind::addLineToPoint:
            path.lineTo(p[0]);
            break;
        case ElementKind::addQuadCurveToPoint:
            path.quadTo(p[0], p[1]);
            break;
        case ElementKind::addCurveToPoint:
            path.cubicTo(p[0], p[1], p[2]);
            break;
        case ElementKind::closeSubpath:
            path.closeSubpath();
            break;
        }
    }
    return path;
}

QRectF GraphicsPath::boundingBox() const
{
    // The fill rule has no effect on the box, so either would do here.
    return painterPath(Qt::OddEvenFill).boundingRect();
}

// Can be larger than boundingBox: a quadratic curve from (0,0) to (10,0) with control (5,10) gives
// a height of 10 here, though the curve only reaches 5.
QRectF GraphicsPath::controlPointBoundingBox() const
{
    bool first = true;
    QPointF low;
    QPointF high;
    for (const Element &element : m_elements) {
        for (int i = 0; i < pointCount(element.kind); ++i) {
            const QPointF p = element.points[i];
            // The first real point starts the box; starting from the default (0,0) would always
            // include the origin.
            if (first) {
                low = high = p;
                first = false;
            }
            low = QPointF(std::min(low.x(), p.x()), std::min(low.y(), p.y()));
            high = QPointF(std::max(high.x(), p.x()), std::max(high.y(), p.y()));
        }
    }
    // Without a single point, as in an empty path, the result is a null rectangle.
    return first ? QRectF() : QRectF(low, high);
}

// The rule matters where subpaths overlap: with two nested rectangles from addRect, a point in the
// inner one is outside under odd-even and inside under winding.
bool GraphicsPath::contains(QPointF point, Qt::FillRule fillRule) const
{
    return painterPath(fillRule).contains(point);
}

bool operator==(const GraphicsPath::Element &left, const GraphicsPath::Element &right)
{
    if (left.kind != right.kind)
        return false;
    for (int i = 0; i < pointCount(left.kind); ++i) {
        // Exact: a path that reads back from its text must be the very same path.
        if (left.points[i].x() != right.points[i].x() || left.points[i].y() != right.points[i].y())
            return false;
    }
    return true;
}

}  // namespace Tessarine
