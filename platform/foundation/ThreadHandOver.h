#pragma once

#include <functional>

class QRunnable;

namespace platform::foundation {

// Work handed from one thread to another through a queue whose locks the thread sanitizer cannot
// see (Qt's event queue and thread pool, in a Qt not built with it). Says to the sanitizer that
// the hand-over orders the two threads, so that the receiving side's first reads of what the
// giving side made are not reported as races. Does nothing in other builds.
//
// What is said must come after the last write the receiving side reads: the copy a queue makes
// of the work included. Qt's event queue moves the work it is given into a call object of its
// own, so work for it is a HandedOverWork, which says so at each copy; a thread pool is given a
// runnable made here and said so before the pool sees it, never a function it would copy itself.
class ThreadHandOver {
public:
    ThreadHandOver() = delete;

    // A runnable for a thread pool that runs `work`, seeing everything done before it was made.
    // The pool deletes it once it has run.
    static QRunnable *runnable(std::function<void()> work);

    // The two halves, for a hand-over that is not a function: what a thread did before release()
    // is seen by a thread after its next acquire(). Like the locks they stand for, they order
    // every hand-over before every later take-over.
    static void release();
    static void acquire();
};

}  // namespace platform::foundation
