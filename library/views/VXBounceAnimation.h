#pragma once

#include "platform/animation/KeyframeAnimation.h"

#include <QPointF>

#include <memory>

namespace platform::animation {
class Layer;
}

// A key-frame animation of a point that moves a layer in with an overshoot of an eighth past the
// end, or out after first backing away by an eighth. Its values are always the six points of
// that curve between the start and the end point; key path, duration and key times are the
// caller's.
class VXBounceAnimation : public platform::animation::KeyframeAnimation {
public:
    using KeyframeAnimation::KeyframeAnimation;

    // Starts where the layer is on screen now and ends at the point.
    void animateTo(const QPointF &end, bool moveIn, const std::shared_ptr<platform::animation::Layer> &layer);

    bool moveIn() const { return m_moveIn; }
    void setMoveIn(bool moveIn);
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF &point);
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF &point);
    std::shared_ptr<platform::animation::Layer> layer() const { return m_layer.lock(); }

    std::shared_ptr<platform::animation::Animation> clone() const override;

private:
    void updateValues();

    bool m_moveIn = false;
    QPointF m_startPoint;
    QPointF m_endPoint;
    std::weak_ptr<platform::animation::Layer> m_layer;
};
