#include "platform/foundation/WorkerThreads.h"

#include <gtest/gtest.h>

#include <QThread>

#include <future>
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
