#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>

namespace platform::foundation {

namespace {
std::atomic<Clock *> installedClock{nullptr};
}

Clock &Clock::current()
{
    static SystemClock systemClock;
    Clock *installed = installedClock.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : systemClock;
}

void Clock::setCurrent(Clock *clock)
{
    installedClock.store(clock, std::memory_order_release);
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform::foundation
