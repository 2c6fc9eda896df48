#pragma once

#include "platform/foundation/MainQueue.h"

#include <functional>
#include <type_traits>
#include <utility>

// Running work on the main thread from any thread. On the main thread every form runs the work at
// once, before returning, so none of them ever waits for itself.
namespace Tessarine {

// Off the main thread: queued for the main thread, and the call returns at once.
inline void performOnMain(std::function<void()> work)
{
    if (platform::foundation::MainQueue::isMainThread())
        work();
    else
        platform::foundation::MainQueue::async(std::move(work));
}

// Off the main thread: runs on the main thread while the caller waits. The caller must not hold
// anything the main thread needs meanwhile.
inline void performSyncOnMain(const std::function<void()> &work)
{
    platform::foundation::MainQueue::sync(work);
}

// Off the main thread: computed on the main thread while the caller waits for the value.
template <typename Work>
auto evaluateOnMain(Work &&work) -> std::invoke_result_t<Work>
{
    return platform::foundation::MainQueue::evaluate(std::forward<Work>(work));
}

// An expression passed unevaluated (as a callable), evaluated on the main thread only.
template <typename Expression>
auto valueFromMain(Expression &&expression) -> std::invoke_result_t<Expression>
{
    return evaluateOnMain(std::forward<Expression>(expression));
}

}  // namespace Tessarine
