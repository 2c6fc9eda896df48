/*
 * Checks one-shot and repeating timers against a clock moved by hand, and what a clock tells its
 * observers when it moves or is replaced. A fixture test schedules a timer, moves the clock, then
 * runs one event loop pass, because a due timer fires in a pass and not at the move itself. The
 * current clock is shared by the whole process, so the fixture installs its own before a test and
 * takes it out afterwards. The last two tests do without the fixture and handle the system clock
 * themselves.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::Timer;
using testsupport::runOnePass;

namespace {

// Time moves only by hand, so rules of 30 s or 300 s are checked at once.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setCurrent(&clock); }
    void TearDown() override
    {
        // Actions capture locals of a test body that has returned by now, so timers still waiting
        // are stopped before the pass below could fire them.
        for (const auto &timer : timers)
            timer->invalidate();
        runOnePass();
        // Null brings back the system clock. It has to happen here, while the fixture's clock
        // still exists, as the current clock is held by address.
        Clock::setCurrent(nullptr);
    }

    // Keeps a reference to the timer as well as returning it, so that TearDown can stop it and a
    // test can reach the latest one through timers.back().
    std::shared_ptr<Timer> schedule(double interval, bool repeats, Timer::Action action,
                                    const QObject *context = nullptr)
    {
        timers.push_back(Timer::schedule(interval, repeats, std::move(action), context));
        return timers.back();
    }

    // One pass only: a timer that a firing action schedules is left for a later call.
    void advance(double seconds)
    {
        clock.advance(seconds);
        runOnePass();
    }

    ManualClock clock{1000.0};
    std::vector<std::shared_ptr<Timer>> timers;
};

TEST_F(TimerTest, OneShotFiresOnceWhenItsTimeHasCome)
{
    struct Case {
        double interval;
        double firstAdvance;
        bool firedAfterFirst;
    };
    const Case cases[] = {
        {30.0, 29.999, false},
        {30.0, 30.0, true},
        {300.0, 299.0, false},
        {300.0, 300.0, true},
        {300.0, 1000.0, true},
        {0.7, 0.7, true},
        {0.0, 0.0, true},    // 0 s: the next pass
        {-5.0, 0.0, true},   // a past interval counts as 0 s
    };
    // The clock runs on from case to case, so an interval counts from the moment of scheduling and
    // not from 1000.
    for (const Case &c : cases) {
        int fired = 0;
        schedule(c.interval, false, [&](Timer &) { ++fired; });
        advance(c.firstAdvance);
        EXPECT_EQ(fired, c.firedAfterFirst ? 1 : 0) << "interval " << c.interval << " after " << c.firstAdvance;
        // Far beyond a second interval: for 30 s this moves 1030 s, in which a repeating timer
        // would fire again.
        advance(c.interval + 1000.0);
        EXPECT_EQ(fired, 1) << "interval " << c.interval;
        EXPECT_FALSE(timers.back()->isValid());
    }
}

TEST_F(TimerTest, ZeroSecondsWaitsForTheNextPassNotTheCaller)
{
    std::vector<QString> order;
    schedule(0.0, false, [&](Timer &) {
        order.push_back("timer");
        schedule(0.0, false, [&](Timer &) { order.push_back("scheduled by timer"); });
    });
    order.push_back("caller");
    runOnePass();
    EXPECT_EQ(order, (std::vector<QString>{"caller", "timer"}));
    runOnePass();
    EXPECT_EQ(order.back(), "scheduled by timer");
}

TEST_F(TimerTest, RepeatingKeepsItsBeatAndSkipsMissedFires)
{
    std::vector<double> firedAt;
    auto timer = schedule(1.0, true, [&](Timer &) { firedAt.push_back(clock.now() - 1000.0); });
    advance(0.5);
    advance(0.5);
    advance(1.0);
    advance(3.5);  // three beats missed at once: one fire
    // The beats at 3, 4 and 5 s passed unseen, and the one fire making up for them comes at 5.5 s.
    EXPECT_EQ(firedAt, (std::vector<double>{1.0, 2.0, 5.5}));
    // The beat stays on whole seconds: 1000 + 6, where counting from the late fire would give
    // 1005.5 + 1 = 1006.5.
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1006.0);
    advance(0.5);
    EXPECT_EQ(firedAt.size(), 4u);
    timer->invalidate();
    advance(10.0);
    EXPECT_EQ(firedAt.size(), 4u);
}

// A repeating timer of 0 s would otherwise fire on every pass and keep the loop from idling.
TEST_F(TimerTest, RepeatingWithoutIntervalWaitsForTheShortestInterval)
{
    int fired = 0;
    schedule(0.0, true, [&](Timer &) { ++fired; });
    runOnePass();
    runOnePass();
    EXPECT_EQ(fired, 0);
    advance(0.0001);
    EXPECT_EQ(fired, 1);
    runOnePass();
    EXPECT_EQ(fired, 1);
    advance(0.0001);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimerTest, InvalidationBeforeOrDuringFiring)
{
    int oneShotFired = 0;
    auto oneShot = schedule(30.0, false, [&](Timer &) { ++oneShotFired; });
    advance(10.0);
    oneShot->invalidate();
    advance(30.0);
    EXPECT_EQ(oneShotFired, 0);

    int repeatingFired = 0;
    schedule(0.5, true, [&](Timer &timer) {
        if (++repeatingFired == 3)
            timer.invalidate();
    });
    // Six passes reach 3.0 s; the third fire, at 1.5 s, stops the timer from inside its own
    // action.
    for (int pass = 0; pass < 6; ++pass)
        advance(0.5);
    EXPECT_EQ(repeatingFired, 3);
}

TEST_F(TimerTest, ATimerWhoseContextIsDestroyedDoesNotFire)
{
    auto context = std::make_unique<QObject>();
    bool fired = false;
    auto timer = schedule(1.0, false, [&](Timer &) { fired = true; }, context.get());
    EXPECT_TRUE(timer->isValid());
    context.reset();
    // The timer is invalid as soon as its context goes, before a pass has run.
    EXPECT_FALSE(timer->isValid());
    advance(2.0);
    EXPECT_FALSE(fired);
}

TEST_F(TimerTest, TheRunLoopKeepsATimerNobodyHolds)
{
    bool fired = false;
    // Scheduled directly, since the fixture's helper would hold the timer and hide what is tested.
    Timer::schedule(3.0, false, [&](Timer &) { fired = true; });
    advance(3.0);
    EXPECT_TRUE(fired);
}

TEST_F(TimerTest, DueTimersFireInTimeOrderThenSchedulingOrder)
{
    std::vector<QString> order;
    schedule(2.0, false, [&](Timer &) { order.push_back("2 s"); });
    schedule(1.0, false, [&](Timer &) { order.push_back("1 s first"); });
    schedule(1.0, false, [&](Timer &) { order.push_back("1 s second"); });
    advance(5.0);
    EXPECT_EQ(order, (std::vector<QString>{"1 s first", "1 s second", "2 s"}));
}

// An action that cancels a later timer due in the same pass stops it: views restart a delayed
// action by invalidating its timer and scheduling a new one.
TEST_F(TimerTest, AnActionMayInvalidateAnotherDueTimer)
{
    // Declared ahead of the action that captures it by reference, and filled before the pass in
    // which that action runs.
    std::shared_ptr<Timer> second;
    bool secondFired = false;
    schedule(1.0, false, [&](Timer &) { second->invalidate(); });
    second = schedule(1.0, false, [&](Timer &) { secondFired = true; });
    advance(1.0);
    EXPECT_FALSE(secondFired);
}

TEST_F(TimerTest, TimersKeepTheirRemainingTimeWhenTheClockIsReplaced)
{
    bool fired = false;
    schedule(10.0, false, [&](Timer &) { fired = true; });
    advance(2.0);
    ManualClock later(50000.0);
    Clock::setCurrent(&later);
    // 2 of the 10 s were used up on the old clock, so 8 remain: 7.9 s is too early and 0.1 s more
    // is enough. A fire date kept as 1010 would already be long past at 50000.
    later.advance(7.9);
    runOnePass();
    EXPECT_FALSE(fired);
    later.advance(0.1);
    runOnePass();
    EXPECT_TRUE(fired);
    // Must come before the local clock goes out of scope, as TearDown still runs a pass on the
    // current clock.
    Clock::setCurrent(&clock);
}

TEST(TimerOnSystemClock, ZeroSecondTimerFiresOnTheNextPass)
{
    bool fired = false;
    Timer::schedule(0.0, false, [&](Timer &) { fired = true; });
    EXPECT_FALSE(fired);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return fired; }));
}

TEST(ClockObservers, HearMovesOfTheCurrentClockAndReplacements)
{
    ManualClock installed(5.0);
    ManualClock idle(7.0);
    std::vector<const Clock *> replaced;
    int moves = 0;
    // The observer hears of two things: null means that the current clock moved, and any other
    // value is the clock just replaced.
    const int observerId = Clock::addChangeObserver([&](const Clock *previous) {
        if (previous != nullptr)
            replaced.push_back(previous);
        else
            ++moves;
    });
    Clock *system = &Clock::current();
    Clock::setCurrent(&installed);
    installed.advance(1.0);
    idle.advance(1.0);  // not current: nobody is told
    installed.setNow(20.0);
    Clock::setCurrent(&installed);  // no change
    Clock::setCurrent(nullptr);
    Clock::removeChangeObserver(observerId);
    installed.advance(1.0);

    EXPECT_EQ(moves, 2);
    // Installing the first clock replaces the system one, and null then replaces the first;
    // setting the same clock again adds no entry.
    EXPECT_EQ(replaced, (std::vector<const Clock *>{system, &installed}));
    EXPECT_TRUE(Clock::current().movesByItself());
    EXPECT_FALSE(installed.movesByItself());
}

}  // namespace
