/*
 * Works out both ends of a movement from whichever of from, to and by are set, then writes the
 * value at the current progress. The underlying value comes from the same set that is written, so
 * an earlier animation of the key feeds this one.
 */
#include "platform/animation/BasicAnimation.h"

#include "platform/animation/AnimatedValues.h"
#include "platform/animation/ValueInterpolation.h"

namespace platform::animation {

void BasicAnimation::apply(double localTime, AnimatedValues &values) const
{
    const auto progress = progressAt(localTime);
    if (!progress)
        return;
    const QVariant underlying = values.value(keyPath());
    QVariant from, to;
    // With all three set, by is ignored.
    if (m_fromValue.isValid() && m_toValue.isValid()) {
        from = m_fromValue;
        to = m_toValue;
    } else if (m_fromValue.isValid() && m_byValue.isValid()) {
        from = m_fromValue;
        to = addValues(m_fromValue, m_byValue);
    } else if (m_byValue.isValid() && m_toValue.isValid()) {
        // For plain numbers, to 10 and by 4 start at 6.
        from = subtractValues(m_toValue, m_byValue);
        to = m_toValue;
    } else if (m_fromValue.isValid()) {
        from = m_fromValue;
        to = underlying;
    } else if (m_toValue.isValid()) {
        from = underlying;
        to = m_toValue;
    } else if (m_byValue.isValid()) {
        from = underlying;
        to = addValues(underlying, m_byValue);
    } else {
        return;
    }
    values.setValue(keyPath(), interpolateValues(from, to, *progress));
}

std::shared_ptr<Animation> BasicAnimation::clone() const
{
    return std::make_shared<BasicAnimation>(*this);
}

}  // namespace platform::animation
