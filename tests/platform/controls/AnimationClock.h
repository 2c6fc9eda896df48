#pragma once

#include "platform/foundation/Clock.h"

#include <QCoreApplication>

// A manual clock that is the current one while it lives, for animations stepped by the test:
// advance() moves it and lets the steps that come due run, and the completions they queue.
class AnimationClock {
public:
    AnimationClock() { platform::foundation::Clock::setCurrent(&m_clock); }
    ~AnimationClock() { platform::foundation::Clock::setCurrent(nullptr); }
    AnimationClock(const AnimationClock &) = delete;
    AnimationClock &operator=(const AnimationClock &) = delete;

    void advance(double seconds)
    {
        m_clock.advance(seconds);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();  // completions are queued behind the last step
    }

private:
    platform::foundation::ManualClock m_clock{10};
};
