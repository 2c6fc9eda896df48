#pragma once

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

namespace platform::foundation {

// A timer on the main run loop, measured on Clock::current(). The run loop keeps a scheduled
// timer until it is invalidated or, when it does not repeat, until it has fired, so a caller may
// drop the pointer of a timer it never needs to stop. Main thread only.
//
// A one-shot interval of 0 s or less fires on the next pass of the event loop. A repeating timer
// fires at most once per pass: fire times missed while the loop was busy (or while a manual clock
// jumped ahead) are skipped, keeping the timer on its original beat.
class Timer {
    struct Private {};

public:
    using Action = std::function<void(Timer &)>;

    // When `context` is given, the timer is invalidated once that object is destroyed.
    static std::shared_ptr<Timer> schedule(double interval, bool repeats, Action action,
                                           const QObject *context = nullptr);

    Timer(Private, double interval, bool repeats, Action action, const QObject *context);

    void invalidate();
    bool isValid() const;
    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    // The next fire time on the current clock.
    double fireDate() const { return m_fireDate; }

private:
    friend class TimerScheduler;

    const double m_interval;
    const bool m_repeats;
    const Action m_action;
    const QPointer<const QObject> m_context;
    const bool m_hasContext;
    std::atomic<bool> m_valid{true};
    double m_fireDate = 0.0;
    quint64 m_sequence = 0;
};

}  // namespace platform::foundation
