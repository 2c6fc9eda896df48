/*
 * Turns a time counted from an animation's begin into paced progress: the fill mode decides
 * whether times outside the active span show anything, then the time is reduced to one pass,
 * folded back when reversing, and paced.
 */
#include "platform/animation/Animation.h"

#include <cmath>

namespace platform::animation {

double Animation::activeDuration() const
{
    const double passes = m_repeatCount > 0 ? m_repeatCount : 1;
    return effectiveDuration() * passes * (m_autoreverses ? 2 : 1);
}

std::optional<double> Animation::progressAt(double localTime) const
{
    const double duration = effectiveDuration();
    const double active = activeDuration();
    if (localTime < 0) {
        if (m_fillMode != FillMode::Backwards && m_fillMode != FillMode::Both)
            return std::nullopt;
        localTime = 0;
    }
    if (localTime >= active) {
        if (m_fillMode != FillMode::Forwards && m_fillMode != FillMode::Both)
            return std::nullopt;
        localTime = active;
    }
    const double cycle = duration * (m_autoreverses ? 2 : 1);
    double within = std::fmod(localTime, cycle);
    // The very end of a whole pass shows the pass's end, not the start of the next one.
    if (within == 0 && localTime > 0)
        within = cycle;
    // With a pass of 2 s that autoreverses, time 3 gives 3 / 2 = 1.5, which folds back to 0.5.
    double progress = within / duration;
    if (progress > 1)
        progress = 2 - progress;
    return m_timingFunction ? m_timingFunction->valueAt(progress) : progress;
}

}  // namespace platform::animation
