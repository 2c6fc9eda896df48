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
    // Runs `work` on a thread of a small pool of its own that the program never waits for, not
    // even when it quits: for reading files from outside, which may never end (a file of a
    // network disk that stopped answering), so that such a read can hold up neither the shared
    // workers nor the end of the program. The work must not touch what the program tears down.
    static void startUnawaited(std::function<void()> work);

    // How many workers run at once: the number of processors the program may use.
    static int count();

    // How long a worker left without work lives on before it ends (what it keeps for itself,
    // such as its drawing context, goes with it).
    static int idleLifetimeMilliseconds();
};

}  // namespace platform::foundation
