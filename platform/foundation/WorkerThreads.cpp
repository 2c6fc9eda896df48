/*
 * Hands work to two Qt thread pools: the application-wide one, whose size and expiry time the two
 * getters report, and a private one for work that nobody waits for.
 */
#include "platform/foundation/WorkerThreads.h"

#include "platform/foundation/ThreadHandOver.h"

#include <QThreadPool>

namespace platform::foundation {

void WorkerThreads::start(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(ThreadHandOver::runnable(std::move(work)));
}

void WorkerThreads::startUnawaited(std::function<void()> work)
{
    // Never destroyed, so never waited for: its threads end with the process.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        // Once four pieces of work are stuck, further ones wait in this pool's queue.
        made->setMaxThreadCount(4);
        return made;
    }();
    pool->start(ThreadHandOver::runnable(std::move(work)));
}

int WorkerThreads::count()
{
    return QThreadPool::globalInstance()->maxThreadCount();
}

int WorkerThreads::idleLifetimeMilliseconds()
{
    return QThreadPool::globalInstance()->expiryTimeout();
}

}  // namespace platform::foundation
