#pragma once

#include "platform/animation/Layer.h"

#include <QList>

namespace platform::animation {

// A layer that fills and strokes a path given in its bounds coordinates (the path may reach
// outside the bounds). The path, colours, line width and dash phase animate.
class ShapeLayer : public Layer {
public:
    enum class FillRule { NonZero, EvenOdd };

    ShapeLayer() = default;
    ShapeLayer(const ShapeLayer &other) = default;

    QPainterPath path() const { return m_path; }
    void setPath(const QPainterPath &path);
    // Opaque black unless set; an invalid colour fills nothing.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &colour);
    FillRule fillRule() const { return m_fillRule; }
    void setFillRule(FillRule rule);
    // No stroke unless set.
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &colour);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    // Lengths of dashes and gaps in bounds units; empty for a solid line.
    QList<double> lineDashPattern() const { return m_lineDashPattern; }
    void setLineDashPattern(const QList<double> &pattern);
    double lineDashPhase() const { return m_lineDashPhase; }
    void setLineDashPhase(double phase);
    Qt::PenCapStyle lineCap() const { return m_lineCap; }
    void setLineCap(Qt::PenCapStyle cap);
    Qt::PenJoinStyle lineJoin() const { return m_lineJoin; }
    void setLineJoin(Qt::PenJoinStyle join);
    double miterLimit() const { return m_miterLimit; }
    void setMiterLimit(double limit);

    QVariant value(const QString &key) const override;
    bool isAnimatableKey(const QString &key) const override;
    bool drawsDirectly() const override { return true; }
    void drawInContext(QPainter &painter) override;
    // Inside the filled path (by the fill rule).
    bool containsPoint(const QPointF &point) const override;

protected:
    bool assignValue(const QString &key, const QVariant &value) override;
    std::shared_ptr<Layer> makePresentationCopy() const override;

private:
    QPainterPath m_path;
    QColor m_fillColor{Qt::black};
    FillRule m_fillRule = FillRule::NonZero;
    QColor m_strokeColor;
    double m_lineWidth = 1;
    QList<double> m_lineDashPattern;
    double m_lineDashPhase = 0;
    Qt::PenCapStyle m_lineCap = Qt::FlatCap;
    Qt::PenJoinStyle m_lineJoin = Qt::MiterJoin;
    double m_miterLimit = 10;
};

}  // namespace platform::animation
