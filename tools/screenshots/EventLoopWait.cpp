/*
 * Waits by running nested event loops, so timers and repaints go on while the caller stands still.
 */
#include "EventLoopWait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

void runEventLoopFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000) + 50, &loop, &QEventLoop::quit);
    loop.exec();
}

void runEventLoopUntil(const std::function<bool()> &condition, double atMostSeconds)
{
    QElapsedTimer clock;
    clock.start();
    // Tested before the first wait, so a condition already met returns at once.
    while (!condition() && clock.elapsed() < atMostSeconds * 1000) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
