#pragma once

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

    // The clock in use; the system clock unless a test installed another.
    static Clock &current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership and must
    // restore the system clock before the installed one is destroyed.
    static void setCurrent(Clock *clock);
};

// Monotonic wall time.
class SystemClock final : public Clock {
public:
    double now() const override;
};

// Time that moves only when told to.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : m_now(start) {}
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void setNow(double seconds) { m_now = seconds; }

private:
    double m_now;
};

}  // namespace platform::foundation
