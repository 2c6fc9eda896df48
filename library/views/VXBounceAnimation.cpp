/*
 * Turns a start point, an end point and a direction of travel into key-frame values. Every setter,
 * and animateTo, ends in updateValues, so the values never lag behind the points. The layer is
 * held weakly: the animation does not keep it alive, and layer() answers null once it is gone.
 */
#include "library/views/VXBounceAnimation.h"

#include "library/resources/RectangleFunctions.h"
#include "platform/animation/Layer.h"

void VXBounceAnimation::animateTo(const QPointF &end, bool moveIn,
                                  const std::shared_ptr<platform::animation::Layer> &layer)
{
    const auto shown = layer ? layer->presentationLayer() : nullptr;
    // A layer in mid-animation is picked up where it is seen, so it does not jump; otherwise its
    // own position counts, or the origin without a layer.
    m_startPoint = shown ? shown->position() : layer ? layer->position() : QPointF();
    m_endPoint = end;
    m_moveIn = moveIn;
    m_layer = layer;
    updateValues();
}

void VXBounceAnimation::setMoveIn(bool moveIn)
{
    m_moveIn = moveIn;
    updateValues();
}

void VXBounceAnimation::setStartPoint(const QPointF &point)
{
    m_startPoint = point;
    updateValues();
}

void VXBounceAnimation::setEndPoint(const QPointF &point)
{
    m_endPoint = point;
    updateValues();
}

std::shared_ptr<platform::animation::Animation> VXBounceAnimation::clone() const
{
    return std::make_shared<VXBounceAnimation>(*this);
}

void VXBounceAnimation::updateValues()
{
    // Fractions of the way from start to end. From 0 to 100, moving in passes 18.25, 91.5, 112.5
    // and 90; moving out passes -12.5, 25, 68.75 and 93.75.
    static constexpr double movingIn[4] = {0.1825, 0.915, 1.125, 0.9};
    static constexpr double movingOut[4] = {-0.125, 0.25, 0.6875, 0.9375};
    const double *factors = m_moveIn ? movingIn : movingOut;
    QVariantList values{m_startPoint};
    for (int i = 0; i < 4; ++i)
        values.append(VXPointLerp(m_startPoint, m_endPoint, factors[i]));
    values.append(m_endPoint);
    setValues(values);
}
