#pragma once

#include <functional>

namespace platform::foundation {

// The shared pool of worker threads. Everything the giving thread did before handing work over
// is visible to that work when it runs on a worker.
class WorkerThreads {
public:
    WorkerThreads() = delete;

    // Runs `work` on a worker thread as soon as one is free.
    static void start(std::function<void()> work);

    // How many workers run at once: the number of processors the program may use.
    static int count();
};

}  // namespace platform::foundation
