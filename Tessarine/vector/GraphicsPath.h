#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

namespace Tessarine {

// A mutable outline made of five element kinds: move, line, quadratic curve, cubic curve and
// close. Unlike QPainterPath it keeps quadratic curves as they were added, so that a path reads
// back and writes out element for element. Coordinates are those of the vector model (y down).
class GraphicsPath {
public:
    enum class ElementKind { moveToPoint, addLineToPoint, addQuadCurveToPoint, addCurveToPoint, closeSubpath };

    struct Element {
        ElementKind kind;
        // The element's points: the end point of moves and lines; control then end point of a
        // quadratic curve; both controls then the end point of a cubic curve; none for close.
        std::array<QPointF, 3> points;
    };

    bool isEmpty() const { return m_elements.isEmpty(); }
    const QList<Element> &elements() const { return m_elements; }

    // Each adds one element, its points mapped by the transform.
    void move(QPointF to, const QTransform &transform = QTransform());
    void addLine(QPointF to, const QTransform &transform = QTransform());
    void addQuadCurve(QPointF to, QPointF control, const QTransform &transform = QTransform());
    void addCurve(QPointF to, QPointF control1, QPointF control2, const QTransform &transform = QTransform());
    void closeSubpath();
    // One closed subpath around the rectangle.
    void addRect(const QRectF &rect);
    // One closed subpath of four cubic curves for the ellipse inscribed in the rectangle.
    void addEllipse(const QRectF &rect);
    // Appends every element of the other path, mapped by the transform.
    void addPath(const GraphicsPath &other, const QTransform &transform = QTransform());

    // A copy with every point mapped by the transform.
    GraphicsPath transformed(const QTransform &transform) const;

    // The same outline for drawing with the given fill rule.
    QPainterPath painterPath(Qt::FillRule fillRule) const;
    // The box of the outline itself: curve extremes count, control points do not.
    QRectF boundingBox() const;
    // The box of every point of every element, control points included.
    QRectF controlPointBoundingBox() const;
    bool contains(QPointF point, Qt::FillRule fillRule) const;

private:
    QList<Element> m_elements;
};

bool operator==(const GraphicsPath::Element &left, const GraphicsPath::Element &right);
inline bool operator==(const GraphicsPath &left, const GraphicsPath &right) { return left.elements() == right.elements(); }

}  // namespace Tessarine
