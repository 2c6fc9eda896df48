#include "platform/foundation/FreedMemory.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/WorkerThreads.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::WorkerThreads;
using testsupport::runOnePass;

// What a part of the program keeps for reuse is let go at each return of freed memory after a
// close: once the close's work has settled, and again once the workers it left idle have ended.
// A second close before then starts both waits again.
TEST(FreedMemory, WhatIsKeptForReuseIsLetGoAtEachReturnAfterTheLastClose)
{
    ManualClock clock(500.0);
    Clock::setCurrent(&clock);
    auto letGoes = std::make_shared<std::atomic<int>>(0);
    // Registered on another thread, as a worker opening its drawing context registers.
    std::thread([letGoes] { platform::foundation::letGoBeforeReturningMemory([letGoes] { ++*letGoes; }); }).join();
    const double workersEnded = WorkerThreads::idleLifetimeMilliseconds() / 1000.0;
    const auto advance = [&clock](double seconds) {
        clock.advance(seconds);
        runOnePass();
    };

    platform::foundation::returnFreedMemorySoon();
    advance(1.5);
    platform::foundation::returnFreedMemorySoon();
    advance(1.5);
    EXPECT_EQ(*letGoes, 0) << "the second close started the wait again";
    advance(0.5);
    EXPECT_EQ(*letGoes, 1);
    advance(workersEnded - 0.2);
    EXPECT_EQ(*letGoes, 1);
    advance(0.2);
    EXPECT_EQ(*letGoes, 2);
    advance(workersEnded + 10);
    EXPECT_EQ(*letGoes, 2);
    Clock::setCurrent(nullptr);
}
