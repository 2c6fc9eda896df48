#include "platform/controls/AnimationContext.h"

#include "platform/foundation/Timer.h"

#include <vector>

namespace platform::controls {

// Shared by the group and every animation started in it: when the last holder lets go, the
// group's handler is queued. Nested groups hold their parent's token, so an outer completion
// waits for the inner animations too.
struct AnimationContext::Completion {
    std::function<void()> handler;
    std::shared_ptr<Completion> parent;
    ~Completion()
    {
        if (handler)
            foundation::Timer::schedule(0, false, [handler = std::move(handler)](foundation::Timer &) { handler(); });
    }
};

namespace {

// Never destroyed, for the same reason as the animations: a group left open at exit must not
// queue its completion then.
std::vector<std::unique_ptr<AnimationContext>> &openGroups()
{
    static auto *groups = new std::vector<std::unique_ptr<AnimationContext>>;
    return *groups;
}

AnimationContext &outermost()
{
    static AnimationContext defaults(nullptr);
    return defaults;
}

}  // namespace

AnimationContext::AnimationContext(std::shared_ptr<Completion> completion)
    : m_completion(std::move(completion))
{
}

void AnimationContext::runAnimationGroup(const std::function<void(AnimationContext &)> &changes,
                                         std::function<void()> completion)
{
    beginGrouping();
    AnimationContext &group = current();
    if (completion)
        group.setCompletionHandler(std::move(completion));
    if (changes)
        changes(group);
    endGrouping();
}

void AnimationContext::beginGrouping()
{
    auto token = std::make_shared<Completion>();
    const AnimationContext &parent = current();
    token->parent = parent.m_completion;
    auto group = std::make_unique<AnimationContext>(token);
    group->m_duration = parent.m_duration;
    group->m_timing = parent.m_timing;
    openGroups().push_back(std::move(group));
}

void AnimationContext::endGrouping()
{
    // Dropping the group's own hold: the animations it started keep the token alive.
    if (!openGroups().empty())
        openGroups().pop_back();
}

AnimationContext &AnimationContext::current()
{
    return openGroups().empty() ? outermost() : *openGroups().back();
}

const std::function<void()> &AnimationContext::completionHandler() const
{
    static const std::function<void()> none;
    return m_completion ? m_completion->handler : none;
}

void AnimationContext::setCompletionHandler(std::function<void()> handler)
{
    if (m_completion)
        m_completion->handler = std::move(handler);
}

}  // namespace platform::controls
