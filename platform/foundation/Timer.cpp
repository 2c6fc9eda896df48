#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

namespace platform::foundation {

namespace {

// The platform's floor for repeating timers, so that a zero interval cannot spin the loop.
constexpr double shortestRepeatInterval = 0.0001;

// A system-clock wake-up may come a fraction of a millisecond early after rounding.
constexpr double wakeTolerance = 0.001;

}  // namespace

// Keeps the scheduled timers and one Qt timer that wakes the main loop at the earliest fire
// time. With a clock that does not move by itself there is nothing to wait for in real time:
// the scheduler wakes when that clock is moved.
class TimerScheduler {
public:
    static TimerScheduler &instance()
    {
        // Never destroyed: timers may still be held when statics are torn down at exit.
        static TimerScheduler *scheduler = new TimerScheduler;
        return *scheduler;
    }

    void add(const std::shared_ptr<Timer> &timer)
    {
        {
            std::lock_guard lock(m_mutex);
            const double now = Clock::current().now();
            const double shortest = timer->m_repeats ? shortestRepeatInterval : 0.0;
            timer->m_fireDate = now + std::max(timer->m_interval, shortest);
            timer->m_sequence = m_nextSequence++;
            m_timers.push_back(timer);
        }
        rearmOnMainThread();
    }

private:
    TimerScheduler()
    {
        Clock::addChangeObserver([this](const Clock *replaced) { clockChanged(replaced); });
    }

    void clockChanged(const Clock *replaced)
    {
        if (replaced != nullptr) {
            // Timers keep the time they had left on the clock that was replaced.
            std::lock_guard lock(m_mutex);
            const double shift = Clock::current().now() - replaced->now();
            for (const auto &timer : m_timers)
                timer->m_fireDate += shift;
        }
        rearmOnMainThread();
    }

    void rearmOnMainThread()
    {
        if (MainQueue::isMainThread())
            rearm();
        else
            MainQueue::async([this] { rearm(); });
    }

    void rearm()
    {
        if (m_wakeTimer.isNull()) {
            QCoreApplication *application = QCoreApplication::instance();
            if (application == nullptr) {
                Log::warning(QStringLiteral("no application object; timers cannot fire"));
                return;
            }
            m_wakeTimer = new QTimer(application);
            m_wakeTimer->setSingleShot(true);
            m_wakeTimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(m_wakeTimer, &QTimer::timeout, [this] { fireDueTimers(); });
        }
        const Clock &clock = Clock::current();
        double earliest = INFINITY;
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_timers, [](const auto &timer) { return !timer->isValid(); });
            for (const auto &timer : m_timers)
                earliest = std::min(earliest, timer->m_fireDate);
        }
        const double wait = earliest - clock.now();
        if (std::isinf(earliest) || (wait > 0.0 && !clock.movesByItself())) {
            m_wakeTimer->stop();
            return;
        }
        const double milliseconds = std::clamp(std::ceil(wait * 1000.0), 0.0, double(INT_MAX));
        m_wakeTimer->start(static_cast<int>(milliseconds));
    }

    // Takes the next fire time of a due timer, or marks a one-shot timer as spent; false when the
    // timer is not (or no longer) due.
    bool claimFiring(Timer &timer, double now)
    {
        std::lock_guard lock(m_mutex);
        if (!timer.isValid() || timer.m_fireDate > now)
            return false;
        if (!timer.m_repeats) {
            timer.m_valid = false;
            return true;
        }
        const double interval = std::max(timer.m_interval, shortestRepeatInterval);
        const double missed = std::floor((now - timer.m_fireDate) / interval);
        timer.m_fireDate += (missed + 1.0) * interval;
        return true;
    }

    void fireDueTimers()
    {
        const Clock &clock = Clock::current();
        const double now = clock.now() + (clock.movesByItself() ? wakeTolerance : 0.0);
        std::vector<std::shared_ptr<Timer>> due;
        {
            std::lock_guard lock(m_mutex);
            for (const auto &timer : m_timers) {
                if (timer->isValid() && timer->m_fireDate <= now)
                    due.push_back(timer);
            }
        }
        std::sort(due.begin(), due.end(), [](const auto &a, const auto &b) {
            return a->m_fireDate != b->m_fireDate ? a->m_fireDate < b->m_fireDate : a->m_sequence < b->m_sequence;
        });
        for (const auto &timer : due) {
            if (timer->m_hasContext && timer->m_context.isNull()) {
                timer->invalidate();
                continue;
            }
            // An earlier action may have invalidated this timer, or fired it from a nested loop.
            if (claimFiring(*timer, now))
                timer->m_action(*timer);
        }
        rearm();
    }

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Timer>> m_timers;
    quint64 m_nextSequence = 1;
    QPointer<QTimer> m_wakeTimer;
};

std::shared_ptr<Timer> Timer::schedule(double interval, bool repeats, Action action, const QObject *context)
{
    if (!MainQueue::isMainThread())
        Log::warning(QStringLiteral("a timer was scheduled off the main thread; it fires on the main thread"));
    auto timer = std::make_shared<Timer>(Private{}, interval, repeats, std::move(action), context);
    TimerScheduler::instance().add(timer);
    return timer;
}

Timer::Timer(Private, double interval, bool repeats, Action action, const QObject *context)
    : m_interval(interval),
      m_repeats(repeats),
      m_action(std::move(action)),
      m_context(context),
      m_hasContext(context != nullptr)
{
}

void Timer::invalidate()
{
    m_valid = false;
}

bool Timer::isValid() const
{
    return m_valid && !(m_hasContext && m_context.isNull());
}

}  // namespace platform::foundation
