#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace testsupport {

// Runs the event loop until `done` holds. The deadline only keeps a broken test from hanging
// the run (generous, since a loaded machine with no GPU opens a document slowly); no test
// depends on how long this takes.
inline bool spinEventLoopUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(120000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// One pass: the work queued before this call runs.
inline void runOnePass()
{
    QCoreApplication::processEvents();
}

}  // namespace testsupport
