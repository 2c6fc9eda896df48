#pragma once

#include "platform/animation/Animation.h"

#include <memory>
#include <vector>

namespace platform::animation {

// Runs several animations on one timeline: each member's begin time counts from the group's
// start, and nothing of a member shows past the group's own duration.
class AnimationGroup : public Animation {
public:
    const std::vector<std::shared_ptr<Animation>> &animations() const { return m_animations; }
    void setAnimations(std::vector<std::shared_ptr<Animation>> animations) { m_animations = std::move(animations); }

    void apply(double localTime, AnimatedValues &values) const override;
    std::shared_ptr<Animation> clone() const override;

private:
    std::vector<std::shared_ptr<Animation>> m_animations;
};

}  // namespace platform::animation
