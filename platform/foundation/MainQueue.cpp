#include "platform/foundation/MainQueue.h"

#include "platform/foundation/HandedOverWork.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ThreadHandOver.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace platform::foundation {

bool MainQueue::isMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void MainQueue::async(std::function<void()> work, const QObject *context)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr) {
        Log::warning(QStringLiteral("no application object; work for the main queue is dropped"));
        return;
    }
    if (context == nullptr) {
        QMetaObject::invokeMethod(application, HandedOverWork(std::move(work)), Qt::QueuedConnection);
        return;
    }
    QPointer<const QObject> guard(context);
    auto guarded = [guard, work = std::move(work)] {
        if (!guard.isNull())
            work();
    };
    QMetaObject::invokeMethod(application, HandedOverWork(std::move(guarded)), Qt::QueuedConnection);
}

void MainQueue::sync(const std::function<void()> &work)
{
    QCoreApplication *application = QCoreApplication::instance();
    // Without an application object there is no main loop to wait for: the caller's thread is
    // the only one that can run the work.
    if (application == nullptr || isMainThread()) {
        work();
        return;
    }
    // The caller reads what the work wrote once the main thread lets it go on.
    HandedOverWork finished([&work] {
        work();
        ThreadHandOver::release();
    });
    QMetaObject::invokeMethod(application, std::move(finished), Qt::BlockingQueuedConnection);
    ThreadHandOver::acquire();
}

}  // namespace platform::foundation
