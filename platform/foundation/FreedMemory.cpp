#include "platform/foundation/FreedMemory.h"

#include "platform/foundation/Timer.h"
#include "platform/foundation/WorkerThreads.h"

#include <QCoreApplication>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::foundation {

namespace {

// Long enough for the renders and effect chains a close leaves running to end and let go.
constexpr double settleSeconds = 2.0;

// What parts of the program keep for reuse and let go before each return; registered from any
// thread.
struct LetGoes {
    std::mutex mutex;
    std::vector<std::function<void()>> letGoes;
};

LetGoes &letGoes()
{
    static LetGoes registered;
    return registered;
}

void returnFreedMemory()
{
    std::vector<std::function<void()>> registered;
    {
        std::lock_guard lock(letGoes().mutex);
        registered = letGoes().letGoes;
    }
    for (const std::function<void()> &letGo : registered)
        letGo();
    malloc_trim(0);
}

// Returns freed memory `seconds` after the last call for `pending`: a later close starts the
// wait again, as its own work is what has to settle then.
void returnAfter(std::shared_ptr<Timer> &pending, double seconds)
{
    if (!QCoreApplication::instance())
        return;
    if (pending)
        pending->invalidate();
    pending = Timer::schedule(seconds, false, [](Timer &) { returnFreedMemory(); });
}

}  // namespace

void returnFreedMemorySoon()
{
    static std::shared_ptr<Timer> afterSettling;
    static std::shared_ptr<Timer> afterWorkersEnded;
    returnAfter(afterSettling, settleSeconds);
    returnAfter(afterWorkersEnded, WorkerThreads::idleLifetimeMilliseconds() / 1000.0 + settleSeconds);
}

int boundAllocatorArenas()
{
    const int arenas = std::max(1, QThread::idealThreadCount());
    mallopt(M_ARENA_MAX, arenas);
    // Left alone, the allocator raises both thresholds as large blocks are freed (up to 32 MB
    // for mapping a block apart and twice that for giving an arena's free top back), so after
    // an export the pictures' blocks come from the arenas and stay there once freed. Fixed, a
    // block of 32 MB or more is mapped apart and more than 8 MB free at an arena's top goes back.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    return arenas;
}

void letGoBeforeReturningMemory(std::function<void()> letGo)
{
    std::lock_guard lock(letGoes().mutex);
    letGoes().letGoes.push_back(std::move(letGo));
}

}  // namespace platform::foundation
