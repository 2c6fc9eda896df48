/*
 * Fades a value linearly, using a repeating timer and caller-supplied functions to read and write
 * it. fadeTo() stops the running timer, then reads the current value as its start.
 */
#include "library/views/VXAlphaFade.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"

#include <algorithm>

using platform::foundation::Clock;
using platform::foundation::Timer;

namespace {

constexpr double fadeStep = 1.0 / 60.0;

}  // namespace

VXAlphaFade::VXAlphaFade(Getter alpha, Setter setAlpha, QObject *parent)
    : QObject(parent)
    , m_alpha(std::move(alpha))
    , m_setAlpha(std::move(setAlpha))
{
}

VXAlphaFade::~VXAlphaFade()
{
    stop();
}

void VXAlphaFade::stop()
{
    // The target is kept, so target() still reports the last goal after a stop.
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void VXAlphaFade::fadeTo(double alpha, double duration, std::function<void()> finished)
{
    stop();
    m_target = alpha;
    const double from = m_alpha();
    const double start = Clock::current().now();
    m_timer = Timer::schedule(fadeStep, true, [this, from, alpha, start, duration, finished](Timer &timer) {
        // Progress comes from elapsed time, so late ticks do not lengthen the fade. Going from 1
        // to 0.2 over 0.5 s, the value after 0.25 s is 0.6. A duration of 0 finishes on the first
        // tick, not inside fadeTo().
        const double progress = duration > 0 ? std::clamp((Clock::current().now() - start) / duration, 0.0, 1.0) : 1.0;
        if (progress < 1.0) {
            m_setAlpha(from + (alpha - from) * progress);
            return;
        }
        m_setAlpha(alpha);
        timer.invalidate();
        if (finished)
            finished();
    }, this);
}
