#include "platform/foundation/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>

#include <malloc.h>

namespace platform::foundation {

namespace {

// Long enough for the renders and effect chains a close leaves running to end and let go.
constexpr int settleMilliseconds = 2000;

bool returnPending = false;

}  // namespace

void returnFreedMemorySoon()
{
    auto *application = QCoreApplication::instance();
    if (!application || returnPending)
        return;
    returnPending = true;
    QTimer::singleShot(settleMilliseconds, application, [] {
        returnPending = false;
        malloc_trim(0);
    });
}

}  // namespace platform::foundation
