#pragma once

#include "platform/animation/PropertyAnimation.h"
#include "platform/animation/TimingFunction.h"

#include <QList>
#include <QVariantList>

namespace platform::animation {

// Moves a property through a list of values. Without key times (or with a list of the wrong
// length or out of order) the values are spaced evenly over the duration.
class KeyframeAnimation : public PropertyAnimation {
public:
    enum class CalculationMode { Linear, Discrete };

    using PropertyAnimation::PropertyAnimation;

    const QVariantList &values() const { return m_values; }
    void setValues(const QVariantList &values) { m_values = values; }
    // Fractions of the duration, one per value, from 0 to 1 in ascending order.
    const QList<double> &keyTimes() const { return m_keyTimes; }
    void setKeyTimes(const QList<double> &keyTimes) { m_keyTimes = keyTimes; }
    // Pacing between neighbouring values, one per interval.
    const QList<TimingFunction> &timingFunctions() const { return m_timingFunctions; }
    void setTimingFunctions(const QList<TimingFunction> &functions) { m_timingFunctions = functions; }
    CalculationMode calculationMode() const { return m_calculationMode; }
    void setCalculationMode(CalculationMode mode) { m_calculationMode = mode; }

    // The value at paced progress 0...1.
    QVariant valueAtProgress(double progress) const;

    void apply(double localTime, AnimatedValues &values) const override;
    std::shared_ptr<Animation> clone() const override;

private:
    QList<double> effectiveKeyTimes() const;

    QVariantList m_values;
    QList<double> m_keyTimes;
    QList<TimingFunction> m_timingFunctions;
    CalculationMode m_calculationMode = CalculationMode::Linear;
};

}  // namespace platform::animation
