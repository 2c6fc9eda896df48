/*
 * Plays the members on the group's own timeline, so its pacing, repeats and reversal reach them
 * too.
 */
#include "platform/animation/AnimationGroup.h"

namespace platform::animation {

void AnimationGroup::apply(double localTime, AnimatedValues &values) const
{
    const auto progress = progressAt(localTime);
    if (!progress)
        return;
    const double groupTime = *progress * effectiveDuration();
    for (const auto &member : m_animations)
        if (member)
            member->apply(groupTime - member->beginTime(), values);
}

std::shared_ptr<Animation> AnimationGroup::clone() const
{
    auto copy = std::make_shared<AnimationGroup>(*this);
    // The copied vector still shares its members with the original; each needs a clone of its own.
    for (auto &member : copy->m_animations)
        if (member)
            member = member->clone();
    return copy;
}

}  // namespace platform::animation
