/*
 * Exercises a queue that runs its jobs one at a time, in order, away from the main thread. Most
 * tests use a fixture that can hold the first job at a gate: while it is held, jobs added later
 * are known to be waiting and can be cancelled, replaced or counted. Opening the gate and then
 * waiting for the queue makes the list of jobs that ran complete. The last test fixes the order of
 * events inside the queue's destructor with semaphores.
 */
#include "platform/foundation/OperationQueue.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/MainQueue.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::foundation::LogCapture;
using platform::foundation::MainQueue;
using platform::foundation::OperationQueue;

namespace {

// Keeps the queue's first job running until released, so that later jobs are known to wait.
class OperationQueueTest : public ::testing::Test {
protected:
    // Returns only once the job is running, so it counts as the running job and no longer as a
    // waiting one. The test must release the gate later, or the queue never finishes.
    void blockQueue()
    {
        queue.addOperation([this] {
            started.release();
            gate.acquire();
            record("blocker");
        });
        started.acquire();
    }

    void record(const QString &label)
    {
        // Jobs record from the queue's thread while the test reads from its own.
        std::lock_guard lock(mutex);
        ran.push_back(label);
    }

    std::vector<QString> ranJobs()
    {
        std::lock_guard lock(mutex);
        return ran;
    }

    std::binary_semaphore started{0};
    std::binary_semaphore gate{0};
    std::mutex mutex;
    std::vector<QString> ran;
    // Declared last and so destroyed first: the destructor waits for a running job, which may
    // still use the semaphores, the mutex and the list above.
    OperationQueue queue;
};

TEST_F(OperationQueueTest, RunsOneJobAtATimeInOrderOffTheMainThread)
{
    constexpr int jobCount = 200;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> onMainThread{0};
    std::vector<int> order;
    for (int index = 0; index < jobCount; ++index) {
        queue.addOperation([&, index] {
            // The counter is raised on entry and lowered on exit, so a second job overlapping this
            // one would read 2 here.
            const int now = ++running;
            mostAtOnce = std::max(mostAtOnce.load(), now);
            if (MainQueue::isMainThread())
                ++onMainThread;
            order.push_back(index);  // safe only because jobs never overlap
            --running;
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_EQ(onMainThread, 0);
    // Stops the test on a wrong size, since the loop below would otherwise read past the end.
    ASSERT_EQ(order.size(), size_t(jobCount));
    for (int index = 0; index < jobCount; ++index)
        EXPECT_EQ(order[index], index);
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST_F(OperationQueueTest, CancelDropsOnlyTheWaitingJobs)
{
    blockQueue();
    queue.addOperation([this] { record("waiting 1"); });
    queue.addOperation([this] { record("waiting 2"); });
    // The count includes the running job: the blocker and two waiting make 3. Cancelling leaves
    // the blocker, so 1.
    EXPECT_EQ(queue.operationCount(), 3);
    queue.cancelAllOperations();
    EXPECT_EQ(queue.operationCount(), 1);
    gate.release();
    queue.waitUntilAllOperationsAreFinished();
    queue.addOperation([this] { record("after cancel"); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranJobs(), (std::vector<QString>{"blocker", "after cancel"}));
}

// The holders' render path: while one job runs, a newer job replaces the one waiting.
TEST_F(OperationQueueTest, NewerJobReplacesTheWaitingOne)
{
    blockQueue();
    queue.replaceWaitingOperations([this] { record("older"); });
    queue.replaceWaitingOperations([this] { record("old"); });
    queue.replaceWaitingOperations([this] { record("newest"); });
    // The blocker and "newest". Each replacement dropped the job waiting before it, and the
    // running one was left alone.
    EXPECT_EQ(queue.operationCount(), 2);
    gate.release();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranJobs(), (std::vector<QString>{"blocker", "newest"}));

    queue.replaceWaitingOperations([this] { record("on an idle queue"); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranJobs().back(), "on an idle queue");
}

TEST_F(OperationQueueTest, AFailingJobDoesNotStopTheQueue)
{
    LogCapture log;
    queue.addOperation([] { throw std::runtime_error("broken job"); });
    queue.addOperation([this] { record("next"); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranJobs(), (std::vector<QString>{"next"}));
    // The exception ends in a warning that carries its text. The capture collects it although it
    // was not written from the test's thread.
    EXPECT_TRUE(log.contains("Warning: an operation ended with an exception: broken job"));
}

TEST_F(OperationQueueTest, AJobWaitingForItsOwnQueueDoesNotDeadlock)
{
    LogCapture log;
    queue.addOperation([this] {
        // The calling job is itself unfinished, so a real wait could never end. The queue logs a
        // warning and returns instead.
        queue.waitUntilAllOperationsAreFinished();
        record("returned");
    });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ranJobs(), (std::vector<QString>{"returned"}));
    EXPECT_TRUE(log.contains("Warning: an operation waited for its own queue"));
}

TEST_F(OperationQueueTest, ResultsComeBackOnTheMainQueue)
{
    std::atomic<QThread *> completionThread{nullptr};
    queue.addOperation([&] {
        const int result = 6 * 7;
        // The result is copied, because the job's own frame may be gone when the main thread runs
        // this.
        MainQueue::async([&, result] {
            if (result == 42)
                completionThread = QThread::currentThread();
        });
    });
    // Waiting for the queue would not be enough: the completion runs only when this thread turns
    // its event loop.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return completionThread != nullptr; }));
    EXPECT_EQ(completionThread, QThread::currentThread());
}

TEST(OperationQueueLifetime, DestructionDropsTheWaitingJobsAndWaitsForTheRunningOne)
{
    std::binary_semaphore started{0};
    std::binary_semaphore waitingDropped{0};
    std::binary_semaphore gate{0};
    std::atomic<bool> runningFinished{false};
    std::atomic<bool> waitingRan{false};
    // The running job may finish only once the waiting job has been dropped, so the order of
    // events is fixed without any waiting on time.
    std::thread releaser([&] {
        waitingDropped.acquire();
        gate.release();
    });
    {
        OperationQueue queue;
        queue.addOperation([&] {
            started.release();
            gate.acquire();
            runningFinished = true;
        });
        // The deleter runs when the last copy of the waiting job is destroyed, which makes the
        // drop visible. Moving the pointer into the job leaves no reference behind in this scope.
        auto dropSignal = std::shared_ptr<int>(new int(0), [&](int *value) {
            delete value;
            waitingDropped.release();
        });
        queue.addOperation([&, dropSignal = std::move(dropSignal)] { waitingRan = true; });
        // The first job must be running before the queue is destroyed, or it might be dropped as a
        // waiting one. The destructor then drops the second job, the releaser opens the gate, the
        // first job finishes and the destructor returns. A destructor that waited before dropping
        // would hang here.
        started.acquire();
    }
    EXPECT_TRUE(runningFinished);
    EXPECT_FALSE(waitingRan);
    releaser.join();
}

}  // namespace
