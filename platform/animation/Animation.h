#pragma once

#include "platform/animation/TimingFunction.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::animation {

class AnimatedValues;

// What an animation shows outside its active time.
enum class FillMode { Removed, Forwards, Backwards, Both };

// The timing shared by every animation: when it starts, how long one pass lasts, how often it
// repeats, whether it runs back, and what it shows before and after. Times are seconds on the
// foundation clock. A layer copies an animation when it is added, so later changes to the
// caller's object do not reach the running one.
class Animation {
public:
    virtual ~Animation() = default;

    // One pass; 0 (the default) means 0.25 s.
    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds; }
    double effectiveDuration() const { return m_duration > 0 ? m_duration : 0.25; }

    // Absolute clock time for an animation added to a layer (0: the moment it is added);
    // relative to the group's start inside a group.
    double beginTime() const { return m_beginTime; }
    void setBeginTime(double seconds) { m_beginTime = seconds; }

    // Number of passes; 0 means one. Infinity repeats forever.
    double repeatCount() const { return m_repeatCount; }
    void setRepeatCount(double count) { m_repeatCount = count; }

    bool autoreverses() const { return m_autoreverses; }
    void setAutoreverses(bool autoreverses) { m_autoreverses = autoreverses; }

    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode) { m_fillMode = mode; }

    bool isRemovedOnCompletion() const { return m_removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { m_removedOnCompletion = removed; }

    // Pacing of each pass; linear when none is set.
    std::optional<TimingFunction> timingFunction() const { return m_timingFunction; }
    void setTimingFunction(std::optional<TimingFunction> function) { m_timingFunction = function; }

    // Called once when the animation ends: finished is false when it was removed early.
    using StopHandler = std::function<void(bool finished)>;
    const StopHandler &stopHandler() const { return m_stopHandler; }
    void setStopHandler(StopHandler handler) { m_stopHandler = std::move(handler); }

    // All passes together, back runs included.
    double activeDuration() const;
    // Paced progress (0...1, may overshoot with the timing curve) at a time after the
    // animation's begin, or nothing while the animation shows nothing.
    std::optional<double> progressAt(double localTime) const;

    // Writes the values this animation shows at localTime (seconds after its begin).
    virtual void apply(double localTime, AnimatedValues &values) const = 0;
    virtual std::shared_ptr<Animation> clone() const = 0;

private:
    double m_duration = 0;
    double m_beginTime = 0;
    double m_repeatCount = 0;
    bool m_autoreverses = false;
    FillMode m_fillMode = FillMode::Removed;
    bool m_removedOnCompletion = true;
    std::optional<TimingFunction> m_timingFunction;
    StopHandler m_stopHandler;
};

}  // namespace platform::animation
