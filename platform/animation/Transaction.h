#pragma once

#include "platform/animation/TimingFunction.h"

#include <functional>
#include <memory>

namespace platform::animation {

// Groups layer changes. Transactions nest; a setting made at one level holds for that level and
// the levels it opens, and falls back to the enclosing level's where it is not made. A change
// made with no transaction open opens an implicit one that commits at the end of the current
// pass of the event loop. A level's completion handler runs once every animation added while the
// level was open has finished or been removed, and the level has committed; inner levels'
// handlers therefore run before outer ones that wait for the same animations. All on the main
// thread.
class Transaction {
public:
    static void begin();
    static void commit();
    // Commits the implicit transaction now, if one is open.
    static void flush();

    // Implicit animations are off while this is set.
    static bool disableActions();
    static void setDisableActions(bool disable);

    // Seconds of implicit animations; 0.25 unless set. 0 switches them off.
    static double animationDuration();
    static void setAnimationDuration(double seconds);

    static TimingFunction animationTimingFunction();
    static void setAnimationTimingFunction(const TimingFunction &function);

    static void setCompletionBlock(std::function<void()> completion);

    // Number of open levels, the implicit one included.
    static int depth();

    // Held by each animation added while levels are open; dropping it (when the animation ends)
    // lets those levels complete. Opens the implicit transaction when none is open.
    static std::shared_ptr<void> completionTicket();
};

}  // namespace platform::animation
