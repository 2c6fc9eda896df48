#pragma once

#include "platform/foundation/Clock.h"

#include <QApplication>

namespace testsupport {

// Moves a manual clock on in steps of 0.05 s, letting due timers and animations run after each;
// times are counted from the first step, so that due times are met exactly.
inline void advanceInSteps(platform::foundation::ManualClock &clock, double seconds)
{
    const double from = clock.now();
    const int steps = qRound(seconds / 0.05);
    for (int i = 1; i <= steps; ++i) {
        clock.setNow(from + i * 0.05);
        QApplication::processEvents();
    }
    QApplication::processEvents();
}

}  // namespace testsupport
