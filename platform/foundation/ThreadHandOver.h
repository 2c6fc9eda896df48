#pragma once

#include <functional>

namespace platform::foundation {

// Work handed from one thread to another through a queue whose locks the thread sanitizer cannot
// see (Qt's event queue and thread pool, in a Qt not built with it). Says to the sanitizer that
// the hand-over orders the two threads, so that the receiving side's first reads of what the
// giving side made are not reported as races. Does nothing in other builds.
class ThreadHandOver {
public:
    ThreadHandOver() = delete;

    // Wraps `work` so that where it runs it sees everything done before wrap returned.
    static std::function<void()> wrap(std::function<void()> work);

    // The two halves, for a hand-over that is not a function: what a thread did before release()
    // is seen by a thread after its next acquire(). Like the locks they stand for, they order
    // every hand-over before every later take-over.
    static void release();
    static void acquire();
};

}  // namespace platform::foundation
