#pragma once

#include "platform/animation/PropertyAnimation.h"

#include <QVariant>

namespace platform::animation {

// Moves a property between two values. Any of from, to and by may be left out: a missing end is
// the property's underlying value, and by is added to whichever end is given.
class BasicAnimation : public PropertyAnimation {
public:
    using PropertyAnimation::PropertyAnimation;

    const QVariant &fromValue() const { return m_fromValue; }
    void setFromValue(const QVariant &value) { m_fromValue = value; }
    const QVariant &toValue() const { return m_toValue; }
    void setToValue(const QVariant &value) { m_toValue = value; }
    const QVariant &byValue() const { return m_byValue; }
    void setByValue(const QVariant &value) { m_byValue = value; }

    void apply(double localTime, AnimatedValues &values) const override;
    std::shared_ptr<Animation> clone() const override;

private:
    QVariant m_fromValue, m_toValue, m_byValue;
};

}  // namespace platform::animation
