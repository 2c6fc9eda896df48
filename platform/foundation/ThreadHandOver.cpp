#include "platform/foundation/ThreadHandOver.h"

#include <QRunnable>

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

// Takes over before it reads its work: the pool's thread reads nothing of it before run() but
// what Qt reads, which the sanitizer does not see.
class HandedOverRunnable final : public QRunnable {
public:
    explicit HandedOverRunnable(std::function<void()> work) : m_work(std::move(work)) {}

    void run() override
    {
        ThreadHandOver::acquire();
        m_work();
    }

private:
    std::function<void()> m_work;
};

}  // namespace

QRunnable *ThreadHandOver::runnable(std::function<void()> work)
{
    auto *made = new HandedOverRunnable(std::move(work));
    // After the runnable is made, so that all of it is seen where it runs.
    release();
    return made;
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
