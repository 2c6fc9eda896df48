#include "platform/foundation/WorkerThreads.h"

#include "platform/foundation/ThreadHandOver.h"

#include <QThreadPool>

namespace platform::foundation {

void WorkerThreads::start(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(ThreadHandOver::wrap(std::move(work)));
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
