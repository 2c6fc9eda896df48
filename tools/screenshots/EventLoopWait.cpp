#include "EventLoopWait.h"

#include <QEventLoop>
#include <QTimer>

void runEventLoopFor(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000) + 50, &loop, &QEventLoop::quit);
    loop.exec();
}
