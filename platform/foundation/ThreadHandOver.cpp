#include "platform/foundation/ThreadHandOver.h"

#if defined(__SANITIZE_THREAD__)
#define QUORVANTA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVANTA_THREAD_SANITIZER 1
#endif
#endif

#ifdef QUORVANTA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace platform::foundation {

namespace {

// What release and acquire synchronise on. Not the handed work's own address: the receiving side
// would have to read that from what was handed over before it may read anything.
[[maybe_unused]] char handOverKey;

}  // namespace

std::function<void()> ThreadHandOver::wrap(std::function<void()> work)
{
#ifdef QUORVANTA_THREAD_SANITIZER
    std::function<void()> wrapped = [work = std::move(work)] {
        acquire();
        work();
    };
    release();
    return wrapped;
#else
    return work;
#endif
}

void ThreadHandOver::release()
{
#ifdef QUORVANTA_THREAD_SANITIZER
    __tsan_release(&handOverKey);
#endif
}

void ThreadHandOver::acquire()
{
#ifdef QUORVANTA_THREAD_SANITIZER
    __tsan_acquire(&handOverKey);
#endif
}

}  // namespace platform::foundation
