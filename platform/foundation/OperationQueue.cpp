#include "platform/foundation/OperationQueue.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/WorkerThreads.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace platform::foundation {

struct OperationQueue::State {
    mutable std::mutex mutex;
    std::condition_variable becameIdle;
    std::deque<Operation> waiting;
    bool running = false;        // a pool thread is draining the queue
    bool jobInProgress = false;  // that thread is inside a job
};

namespace {

// The queue whose job runs on this thread, to catch a job waiting for its own queue.
thread_local const void *queueOfCurrentJob = nullptr;

void runGuarded(const OperationQueue::Operation &operation)
{
    try {
        operation();
    } catch (const std::exception &error) {
        Log::warning(QStringLiteral("an operation ended with an exception: ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Log::warning(QStringLiteral("an operation ended with an exception"));
    }
}

}  // namespace

// Runs the queue's jobs one after the other on one pool thread until none is left.
void OperationQueue::drain(const std::shared_ptr<State> &state)
{
    for (;;) {
        Operation operation;
        {
            std::lock_guard lock(state->mutex);
            state->jobInProgress = false;
            if (state->waiting.empty()) {
                state->running = false;
                state->becameIdle.notify_all();
                return;
            }
            operation = std::move(state->waiting.front());
            state->waiting.pop_front();
            state->jobInProgress = true;
        }
        queueOfCurrentJob = state.get();
        runGuarded(operation);
        queueOfCurrentJob = nullptr;
    }
}

void OperationQueue::startDraining(const std::shared_ptr<State> &state)
{
    WorkerThreads::start([state] { drain(state); });
}

OperationQueue::OperationQueue() : m_state(std::make_shared<State>()) {}

OperationQueue::~OperationQueue()
{
    cancelAllOperations();
    waitUntilAllOperationsAreFinished();
}

void OperationQueue::addOperation(Operation operation)
{
    bool mustStart = false;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->waiting.push_back(std::move(operation));
        mustStart = !m_state->running;
        m_state->running = true;
    }
    if (mustStart)
        startDraining(m_state);
}

void OperationQueue::replaceWaitingOperations(Operation operation)
{
    std::deque<Operation> replaced;
    bool mustStart = false;
    {
        std::lock_guard lock(m_state->mutex);
        replaced.swap(m_state->waiting);
        m_state->waiting.push_back(std::move(operation));
        mustStart = !m_state->running;
        m_state->running = true;
    }
    if (mustStart)
        startDraining(m_state);
    // The replaced jobs are destroyed here, outside the lock: their captures may do anything.
}

void OperationQueue::cancelAllOperations()
{
    std::deque<Operation> dropped;
    std::lock_guard lock(m_state->mutex);
    dropped.swap(m_state->waiting);
}

void OperationQueue::waitUntilAllOperationsAreFinished()
{
    if (queueOfCurrentJob == m_state.get()) {
        Log::warning(QStringLiteral("an operation waited for its own queue; not waiting"));
        return;
    }
    std::unique_lock lock(m_state->mutex);
    m_state->becameIdle.wait(lock, [this] { return !m_state->running; });
}

int OperationQueue::operationCount() const
{
    std::lock_guard lock(m_state->mutex);
    return static_cast<int>(m_state->waiting.size()) + (m_state->jobInProgress ? 1 : 0);
}

}  // namespace platform::foundation
