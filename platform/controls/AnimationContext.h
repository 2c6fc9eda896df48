#pragma once

#include "platform/animation/TimingFunction.h"

#include <functional>
#include <memory>

namespace platform::controls {

// The open animation group that changes made through an Animator join: its duration, its pacing
// and the handler to run once every animation started inside it (and inside groups nested in
// it) has ended. Groups nest; a nested group starts with its parent's duration. Outside any
// group the duration is the default 0.25 s and there is no completion.
//
// A completion runs on a later pass of the event loop, never inside the call that ends the group,
// also when nothing was animated. Main thread only.
class AnimationContext {
public:
    static constexpr double defaultDuration = 0.25;

    // Opens a group, lets `changes` make its changes, closes the group; `completion` runs once all
    // of the group's animations have ended.
    static void runAnimationGroup(const std::function<void(AnimationContext &)> &changes,
                                  std::function<void()> completion = {});
    static void beginGrouping();
    static void endGrouping();
    // The innermost open group, or the outermost defaults when none is open.
    static AnimationContext &current();

    double duration() const { return m_duration; }
    void setDuration(double seconds) { m_duration = seconds > 0 ? seconds : 0; }
    const animation::TimingFunction &timingFunction() const { return m_timing; }
    void setTimingFunction(const animation::TimingFunction &timing) { m_timing = timing; }
    // Replaces the handler; read it first to chain onto it.
    const std::function<void()> &completionHandler() const;
    void setCompletionHandler(std::function<void()> handler);

    // What an animation holds on to so that its group learns when it has ended.
    struct Completion;
    std::shared_ptr<Completion> completionToken() const { return m_completion; }

    explicit AnimationContext(std::shared_ptr<Completion> completion);

private:
    double m_duration = defaultDuration;
    animation::TimingFunction m_timing = animation::TimingFunction::easeInEaseOut();
    std::shared_ptr<Completion> m_completion;
};

}  // namespace platform::controls
