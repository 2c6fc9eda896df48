#pragma once

#include <functional>
#include <memory>

namespace platform::foundation {

// The time source of timers, animations and every rule written in seconds ("after 30 s",
// "300 s later"). The program runs on the system's monotonic clock; tests install a ManualClock
// and move time forward themselves, so such rules are checked without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds since an arbitrary fixed origin; never goes backwards.
    virtual double now() const = 0;

    // False for a clock that moves only when told to; timers then wait for it to be moved
    // instead of waiting for real time to pass.
    virtual bool movesByItself() const { return true; }

    // The clock in use; the system clock unless a test installed another.
    static Clock &current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership and must
    // restore the system clock before the installed one is destroyed.
    static void setCurrent(Clock *clock);

    // Told when the current clock is replaced (`replaced` is the clock current until then, still
    // alive during the call) or, with `replaced` null, when the current clock was moved by hand.
    // Observers run on the thread that made the change.
    using ChangeObserver = std::function<void(const Clock *replaced)>;
    static int addChangeObserver(ChangeObserver observer);
    static void removeChangeObserver(int observerId);

protected:
    // Tells the observers that this clock was moved, when it is the current one.
    void notifyMoved() const;
};

// Monotonic wall time.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// Time that moves only when told to. Moving it lets due timers fire on the next pass of the
// event loop (process events after advancing).
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : m_now(start) {}
    double now() const override { return m_now; }
    bool movesByItself() const override { return false; }
    void advance(double seconds)
    {
        m_now += seconds;
        notifyMoved();
    }
    void setNow(double seconds)
    {
        m_now = seconds;
        notifyMoved();
    }

private:
    double m_now;
};

}  // namespace platform::foundation
