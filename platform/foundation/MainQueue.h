#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <type_traits>

namespace platform::foundation {

// The main queue: work handed to the thread that runs the Qt event loop. Work queued from one
// thread runs in the order it was queued.
class MainQueue {
public:
    MainQueue() = delete;

    // True on the thread of the application object (false when there is none).
    static bool isMainThread();

    // Runs `work` on the main thread on a later pass of the event loop, also when called there:
    // the current event finishes first. When `context` is given and has been destroyed by then,
    // the work is dropped.
    static void async(std::function<void()> work, const QObject *context = nullptr);

    // Runs `work` on the main thread and returns when it has finished; on the main thread it runs
    // at once (as it does when there is no application object). The caller must not hold anything the main thread is waiting for.
    static void sync(const std::function<void()> &work);

    // Like sync, handing back the value `work` computed on the main thread.
    template <typename Work>
    static auto evaluate(Work &&work) -> std::invoke_result_t<Work>
    {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            sync(std::forward<Work>(work));
        } else {
            std::optional<Result> result;
            sync([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }
};

}  // namespace platform::foundation
