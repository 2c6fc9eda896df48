#include "platform/imaging/RowBands.h"

#include "platform/foundation/ThreadHandOver.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <latch>

namespace platform::imaging {

namespace {

// Threads kept waiting between jobs: a render hands out bands for every tile, and fresh threads
// would each fault in a stack every time.
QThreadPool &helpers()
{
    // Never destroyed: a render may still run while the program's statics go.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(QThread::idealThreadCount());
        return made;
    }();
    return *pool;
}

// Set on the pool's threads while they work on a band: a band whose work hands out bands of its
// own does them itself, since a pool thread waiting for others of the pool may wait for ever
// once every thread of the pool waits so.
thread_local bool onABand = false;

}  // namespace

void RowBands::run(int rows, const std::function<void(int first, int end)> &work)
{
    // Bands under this many rows are not worth handing to another thread.
    constexpr int fewestRows = 16;
    const int bands = onABand ? 1 : std::clamp(rows / fewestRows, 1, QThread::idealThreadCount());
    std::latch done(bands - 1);
    for (int band = 1; band < bands; ++band) {
        // The pool's queue orders the band after what this thread made for it; said so to the
        // thread sanitizer, which does not see the pool's locks.
        helpers().start(platform::foundation::ThreadHandOver::runnable([&, band] {
            onABand = true;
            work(rows * band / bands, rows * (band + 1) / bands);
            onABand = false;
            done.count_down();
        }));
    }
    work(0, rows / bands);
    done.wait();
}

}  // namespace platform::imaging
