#pragma once

#include <functional>
#include <memory>

namespace platform::foundation {

// A serial queue of jobs run on the shared thread pool: one job at a time, in the order they were
// added. Jobs hand their results back themselves (usually through MainQueue::async).
class OperationQueue {
public:
    using Operation = std::function<void()>;

    OperationQueue();
    // Drops the waiting jobs and waits for the running one, which may still use what its owner
    // gave it. A running job must therefore not wait for the thread that destroys its queue.
    ~OperationQueue();
    OperationQueue(const OperationQueue &) = delete;
    OperationQueue &operator=(const OperationQueue &) = delete;

    void addOperation(Operation operation);

    // Adds `operation` in place of every job still waiting: a newer job replaces an older one that
    // has not started. The running job, if any, finishes first.
    void replaceWaitingOperations(Operation operation);

    // Drops the jobs that have not started; the running one finishes.
    void cancelAllOperations();

    // Blocks until no job is waiting or running. Called from one of this queue's own jobs it
    // would wait for itself, so it returns at once there.
    void waitUntilAllOperationsAreFinished();

    // Jobs waiting plus the one running.
    int operationCount() const;

private:
    struct State;
    static void startDraining(const std::shared_ptr<State> &state);
    static void drain(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state;
};

}  // namespace platform::foundation
