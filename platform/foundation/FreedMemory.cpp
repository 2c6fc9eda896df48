#include "platform/foundation/FreedMemory.h"

#include "platform/foundation/WorkerThreads.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

namespace platform::foundation {

namespace {

// Long enough for the renders and effect chains a close leaves running to end and let go.
constexpr int settleMilliseconds = 2000;

// Returns freed memory `milliseconds` after the last call for `timer`: a later close starts the
// wait again, as its own work is what has to settle then.
void returnAfter(QPointer<QTimer> &timer, int milliseconds)
{
    auto *application = QCoreApplication::instance();
    if (!application)
        return;
    if (!timer) {
        timer = new QTimer(application);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
    }
    timer->start(milliseconds);
}

}  // namespace

void returnFreedMemorySoon()
{
    static QPointer<QTimer> afterSettling;
    static QPointer<QTimer> afterWorkersEnded;
    returnAfter(afterSettling, settleMilliseconds);
    returnAfter(afterWorkersEnded, WorkerThreads::idleLifetimeMilliseconds() + settleMilliseconds);
}

}  // namespace platform::foundation
