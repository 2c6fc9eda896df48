#include "platform/foundation/Clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace platform::foundation {

namespace {

std::atomic<Clock *> installedClock{nullptr};

struct ChangeObservers {
    std::mutex mutex;
    int nextId = 1;
    std::map<int, Clock::ChangeObserver> byId;
};

ChangeObservers &changeObservers()
{
    static ChangeObservers observers;
    return observers;
}

// Observers are called outside the lock so that they may read the clock or add observers.
void notifyChange(const Clock *replaced)
{
    std::vector<Clock::ChangeObserver> toCall;
    {
        ChangeObservers &observers = changeObservers();
        std::lock_guard lock(observers.mutex);
        for (const auto &entry : observers.byId)
            toCall.push_back(entry.second);
    }
    for (const auto &observer : toCall)
        observer(replaced);
}

}  // namespace

Clock &Clock::current()
{
    static SystemClock systemClock;
    Clock *installed = installedClock.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : systemClock;
}

void Clock::setCurrent(Clock *clock)
{
    Clock *previous = &current();
    installedClock.store(clock, std::memory_order_release);
    if (previous != &current())
        notifyChange(previous);
}

int Clock::addChangeObserver(ChangeObserver observer)
{
    ChangeObservers &observers = changeObservers();
    std::lock_guard lock(observers.mutex);
    const int observerId = observers.nextId++;
    observers.byId.emplace(observerId, std::move(observer));
    return observerId;
}

void Clock::removeChangeObserver(int observerId)
{
    ChangeObservers &observers = changeObservers();
    std::lock_guard lock(observers.mutex);
    observers.byId.erase(observerId);
}

void Clock::notifyMoved() const
{
    if (this == &current())
        notifyChange(nullptr);
}

double SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform::foundation
