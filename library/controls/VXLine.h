#pragma once

#include <QPointF>

// One guide line of the snap overlay: its two ends as fractions of the overlay's width and
// height, so that the line stays in place when the overlay is resized.
class VXLine {
public:
    VXLine() = default;
    VXLine(const QPointF &startPoint, const QPointF &endPoint)
        : m_startPoint(startPoint), m_endPoint(endPoint) {}
    static VXLine lineFrom(const QPointF &startPoint, const QPointF &endPoint) { return {startPoint, endPoint}; }

    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF &point) { m_startPoint = point; }
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF &point) { m_endPoint = point; }

    friend bool operator==(const VXLine &, const VXLine &) = default;

private:
    QPointF m_startPoint;
    QPointF m_endPoint;
};
