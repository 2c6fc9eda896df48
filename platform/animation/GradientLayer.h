#pragma once

#include "platform/animation/Layer.h"

#include <QList>

namespace platform::animation {

// A layer filled with a colour gradient over its bounds. Start and end points are unit
// coordinates of the bounds; locations (0...1, one per colour) default to even spacing.
class GradientLayer : public Layer {
public:
    enum class Type { Axial, Radial };

    GradientLayer() = default;
    GradientLayer(const GradientLayer &other) = default;

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor> &colours);
    QList<double> locations() const { return m_locations; }
    void setLocations(const QList<double> &locations);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF &point);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF &point);
    // Radial: centred on the start point, reaching the end point.
    Type type() const { return m_type; }
    void setType(Type type);

    QVariant value(const QString &key) const override;
    bool isAnimatableKey(const QString &key) const override;
    bool drawsDirectly() const override { return true; }
    void drawInContext(QPainter &painter) override;

protected:
    bool assignValue(const QString &key, const QVariant &value) override;
    std::shared_ptr<Layer> makePresentationCopy() const override;

private:
    QList<QColor> m_colors;
    QList<double> m_locations;
    QPointF m_startPoint{0.5, 0};
    QPointF m_endPoint{0.5, 1};
    Type m_type = Type::Axial;
};

}  // namespace platform::animation
