#include "platform/animation/KeyframeAnimation.h"

#include "platform/animation/AnimatedValues.h"
#include "platform/animation/ValueInterpolation.h"

#include <algorithm>

namespace platform::animation {

QList<double> KeyframeAnimation::effectiveKeyTimes() const
{
    const qsizetype count = m_values.size();
    if (m_keyTimes.size() == count && std::is_sorted(m_keyTimes.begin(), m_keyTimes.end()))
        return m_keyTimes;
    QList<double> even;
    for (qsizetype i = 0; i < count; ++i)
        even.append(count > 1 ? double(i) / double(count - 1) : 0.0);
    return even;
}

QVariant KeyframeAnimation::valueAtProgress(double progress) const
{
    if (m_values.isEmpty())
        return {};
    if (m_values.size() == 1)
        return m_values.front();
    const QList<double> times = effectiveKeyTimes();
    // The interval [times[i], times[i + 1]] that holds the progress; outside, the first or last.
    qsizetype i = std::upper_bound(times.begin(), times.end(), progress) - times.begin() - 1;
    if (i < 0)
        return m_values.front();
    if (i >= m_values.size() - 1)
        return m_values.back();
    if (m_calculationMode == CalculationMode::Discrete)
        return m_values[i];
    const double span = times[i + 1] - times[i];
    double local = span > 0 ? (progress - times[i]) / span : 1;
    if (i < m_timingFunctions.size())
        local = m_timingFunctions[i].valueAt(local);
    return interpolateValues(m_values[i], m_values[i + 1], local);
}

void KeyframeAnimation::apply(double localTime, AnimatedValues &values) const
{
    const auto progress = progressAt(localTime);
    if (!progress || m_values.isEmpty())
        return;
    values.setValue(keyPath(), valueAtProgress(*progress));
}

std::shared_ptr<Animation> KeyframeAnimation::clone() const
{
    return std::make_shared<KeyframeAnimation>(*this);
}

}  // namespace platform::animation
