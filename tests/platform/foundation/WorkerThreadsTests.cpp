#include "platform/foundation/WorkerThreads.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <numeric>
#include <vector>

using platform::foundation::WorkerThreads;

// Under the thread sanitizer this also checks the hand-over itself: the workers read what the
// main thread wrote without a lock of ours in between, as every user of the pool does.
TEST(WorkerThreadsTest, WorkRunsOnWorkersAndSeesWhatWasMadeBeforeItWasHandedOver)
{
    constexpr int jobs = 16;
    std::vector<std::vector<int>> inputs(jobs);
    std::vector<std::promise<std::pair<long, QThread *>>> results(jobs);
    for (int job = 0; job < jobs; ++job) {
        inputs[job].resize(1000);
        std::iota(inputs[job].begin(), inputs[job].end(), job);
        WorkerThreads::start([&input = inputs[job], &result = results[job]] {
            result.set_value({std::accumulate(input.begin(), input.end(), 0L), QThread::currentThread()});
        });
    }
    for (int job = 0; job < jobs; ++job) {
        const auto [sum, thread] = results[job].get_future().get();
        EXPECT_EQ(sum, 1000L * job + 999L * 1000 / 2);
        EXPECT_NE(thread, QThread::currentThread());
    }
    EXPECT_GE(WorkerThreads::count(), 1);
}

// Work the pool queues while all its workers are busy is taken by the first to finish, which no
// start of a thread nor wait of the pool's orders with the giving thread (the busy workers are
// let go by a flag that orders nothing): under the thread sanitizer the worker sees the work
// itself only through the hand-over, so one said before the work is whole is reported.
TEST(WorkerThreadsTest, QueuedWorkIsSeenWholeByTheWorkerThatTakesIt)
{
    const int workers = WorkerThreads::count();
    // The flags live as long as the last worker that reads them, not on this test's stack, which
    // the next test's threads reuse.
    struct Flags {
        std::atomic<int> busy{0};
        std::atomic<bool> letGo{false};
    };
    const auto flags = std::make_shared<Flags>();
    for (int worker = 0; worker < workers; ++worker)
        WorkerThreads::start([flags] {
            flags->busy.fetch_add(1, std::memory_order_relaxed);
            while (!flags->letGo.load(std::memory_order_relaxed))
                QThread::yieldCurrentThread();
            flags->busy.fetch_sub(1, std::memory_order_release);
        });
    while (flags->busy.load(std::memory_order_relaxed) < workers)
        QThread::yieldCurrentThread();
    std::vector<int> input(1000);
    std::iota(input.begin(), input.end(), 0);
    std::promise<long> sum;
    WorkerThreads::start([&input, &sum] { sum.set_value(std::accumulate(input.begin(), input.end(), 0L)); });
    flags->letGo.store(true, std::memory_order_relaxed);
    EXPECT_EQ(sum.get_future().get(), 999L * 1000 / 2);
    // The pool is left idle for the next test.
    while (flags->busy.load(std::memory_order_acquire) > 0)
        QThread::yieldCurrentThread();
}
