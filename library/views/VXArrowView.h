#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QPainterPath>

// A connector between two points: straight elbows or one curve, with an optional head at each
// end. Directions are quarter turns counter-clockwise from up (0 up, 1 left, 2 down, 3 right);
// 4 or more means no head. Coordinates are given from the bottom edge up (y up).
class VXArrowView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool curved READ curved WRITE setCurved)
    Q_PROPERTY(int fromDirection READ fromDirection WRITE setFromDirection)
    Q_PROPERTY(int toDirection READ toDirection WRITE setToDirection)
    Q_PROPERTY(double width READ lineWidth WRITE setWidth)
public:
    explicit VXArrowView(QWidget *parent = nullptr);

    bool curved() const { return m_curved; }
    void setCurved(bool curved) { m_curved = curved; }
    int fromDirection() const { return m_fromDirection; }
    void setFromDirection(int direction) { m_fromDirection = direction; }
    int toDirection() const { return m_toDirection; }
    void setToDirection(int direction) { m_toDirection = direction; }
    const platform::foundation::Color &color() const { return m_color; }
    void setColor(const platform::foundation::Color &color) { m_color = color; }
    double lineWidth() const { return m_width; }
    void setWidth(double width) { m_width = width; }
    QPointF fromPoint() const { return m_fromPoint; }
    // Only this setter redraws: owners move the start last.
    void setFromPoint(const QPointF &point);
    QPointF toPoint() const { return m_toPoint; }
    void setToPoint(const QPointF &point) { m_toPoint = point; }
    // Width across and length along the direction.
    QSizeF headSize() const { return m_headSize; }
    void setHeadSize(const QSizeF &size) { m_headSize = size; }
    // The bend line when both ends point along one axis; a negative coordinate answers the middle
    // of the bounds on that axis.
    QPointF center() const;
    void setCenter(const QPointF &center) { m_center = center; }

    // The connecting line and the two heads, y up.
    QPainterPath linePath() const;
    QPainterPath headPath(const QPointF &point, int direction) const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QPointF lineEnd(QPointF point, int direction) const;

    bool m_curved = false;
    int m_fromDirection = 0;
    int m_toDirection = 0;
    platform::foundation::Color m_color;
    double m_width = 1;
    QPointF m_fromPoint;
    QPointF m_toPoint;
    QSizeF m_headSize{0, 0};
    QPointF m_center{-1, -1};
};
