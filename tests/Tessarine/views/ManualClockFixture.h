#pragma once

#include "platform/animation/AnimationScheduler.h"
#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

// A test on a clock that moves only when the test moves it; due timers and animations run at
// the next pass of the event loop, animations at the next step of the scheduler.
class ManualClockFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::foundation::Clock::setCurrent(&clock); }
    void TearDown() override { platform::foundation::Clock::setCurrent(nullptr); }

    void advance(double seconds)
    {
        clock.advance(seconds);
        QCoreApplication::processEvents();
        platform::animation::AnimationScheduler::shared().advance();
        QCoreApplication::processEvents();
    }

    platform::foundation::ManualClock clock{100.0};
};
