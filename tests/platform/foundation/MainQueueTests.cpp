/*
 * Exercises handing work to the main thread, both without waiting (async) and with waiting (sync,
 * evaluate). The test body itself runs on the main thread, so queued work runs only when a test
 * turns the event loop, by one pass or by spinning until a condition holds. Tests with a worker
 * must therefore choose whether to join before or after turning the loop.
 */
#include "platform/foundation/MainQueue.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

using platform::foundation::MainQueue;

namespace {

TEST(MainQueue, KnowsTheMainThread)
{
    EXPECT_TRUE(MainQueue::isMainThread());
    // Starts true, so that false afterwards shows the worker really stored its answer.
    bool onWorker = true;
    std::thread worker([&] { onWorker = MainQueue::isMainThread(); });
    worker.join();
    EXPECT_FALSE(onWorker);
}

TEST(MainQueue, AsyncRunsOnALaterPassInOrder)
{
    std::vector<int> order;
    for (int index = 0; index < 5; ++index)
        MainQueue::async([&order, index] { order.push_back(index); });
    // Even from the main thread, async only queues; nothing has run until the loop turns.
    EXPECT_TRUE(order.empty());
    testsupport::runOnePass();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(MainQueue, WorkQueuedByQueuedWorkWaitsForTheNextPass)
{
    std::vector<QString> order;
    MainQueue::async([&] {
        order.push_back("first");
        MainQueue::async([&] { order.push_back("queued by first"); });
    });
    MainQueue::async([&] { order.push_back("second"); });
    testsupport::runOnePass();
    // The size check allows for more than two entries. What is pinned is that work queued by
    // "first" comes behind "second", which was queued before it.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "first");
    EXPECT_EQ(order[1], "second");
    testsupport::runOnePass();
    EXPECT_EQ(order.back(), "queued by first");
}

TEST(MainQueue, AsyncFromAWorkerRunsOnTheMainThread)
{
    std::atomic<QThread *> ranOn{nullptr};
    std::thread worker([&] { MainQueue::async([&] { ranOn = QThread::currentThread(); }); });
    // Joining before the loop turns works only because async doesn't wait for the main thread.
    worker.join();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return ranOn != nullptr; }));
    EXPECT_EQ(ranOn, QThread::currentThread());
}

// Under the thread sanitizer this also checks the hand-over itself: the main thread reads what
// the worker made, and the copy of the work Qt's queue made, with no lock of ours in between; the
// worker goes on until the work has run, so that its end orders nothing.
TEST(MainQueue, WorkFromAWorkerSeesWhatWasMadeBeforeItWasHandedOver)
{
    std::promise<long> sum;
    std::thread worker([&sum] {
        auto made = std::make_shared<std::vector<long>>(1000);
        std::iota(made->begin(), made->end(), 1L);
        std::promise<void> ran;
        MainQueue::async([made, &sum, &ran] {
            sum.set_value(std::accumulate(made->begin(), made->end(), 0L));
            ran.set_value();
        });
        // The queued work refers to ran, which lives on this thread's stack, so the thread must
        // stay until the work has used it.
        ran.get_future().wait();
    });
    std::future<long> summed = sum.get_future();
    ASSERT_TRUE(testsupport::spinEventLoopUntil(
        [&summed] { return summed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    worker.join();
    // 1 + 2 + ... + 1000 = 1000 * 1001 / 2 = 500500.
    EXPECT_EQ(summed.get(), 500500L);
}

TEST(MainQueue, AsyncWorkOfADestroyedContextIsDropped)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    MainQueue::async([&] { ran = true; }, context.get());
    context.reset();
    testsupport::runOnePass();
    EXPECT_FALSE(ran);
}

TEST(MainQueue, SyncOnTheMainThreadRunsAtOnce)
{
    bool ran = false;
    // Queuing and then waiting here would block the very thread that has to run the work.
    MainQueue::sync([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(MainQueue::evaluate([] { return 42; }), 42);
}

TEST(MainQueue, SyncFromAWorkerWaitsForTheMainThread)
{
    std::atomic<bool> finished{false};
    QThread *syncRanOn = nullptr;
    QString evaluated;
    std::thread worker([&] {
        MainQueue::sync([&] { syncRanOn = QThread::currentThread(); });
        evaluated = MainQueue::evaluate([] { return MainQueue::isMainThread() ? QString("main") : QString("worker"); });
        finished = true;
    });
    // The loop must turn before the join: the worker is blocked in sync until the main thread runs
    // its work, so joining first would hang. The flag is set last, after both results are written.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return finished.load(); }));
    worker.join();
    EXPECT_EQ(syncRanOn, QThread::currentThread());
    EXPECT_EQ(evaluated, "main");
}

}  // namespace
