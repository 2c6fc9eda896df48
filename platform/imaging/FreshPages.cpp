#include "platform/imaging/FreshPages.h"

#include <QThread>

#include <algorithm>
#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform::imaging {

namespace {

// Pieces of a few large pages, taken in order so that the pages ahead of the owner come first.
constexpr size_t pieceBytes = size_t(4) << 20;
// Beyond a few threads the kernel's page work no longer goes faster.
constexpr int mostThreads = 4;

}  // namespace

FreshPages::FreshPages(void *memory, size_t bytes) : m_memory(static_cast<char *>(memory)), m_bytes(bytes)
{
#ifdef MADV_POPULATE_WRITE
    const int threads = std::min<int>({mostThreads, QThread::idealThreadCount() - 1, int(bytes / pieceBytes)});
    for (int thread = 0; thread < threads; ++thread)
        m_threads.emplace_back([this] { bringIn(); });
#endif
}

FreshPages::~FreshPages()
{
    m_stopped = true;
    for (std::thread &thread : m_threads)
        thread.join();
}

void FreshPages::bringIn()
{
#ifdef MADV_POPULATE_WRITE
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // madvise takes whole pages: from the first that starts within the memory.
    const size_t skipped = (page - reinterpret_cast<uintptr_t>(m_memory) % page) % page;
    for (size_t start = skipped + m_next.fetch_add(pieceBytes); start < m_bytes && !m_stopped;
         start = skipped + m_next.fetch_add(pieceBytes)) {
        const size_t length = std::min(pieceBytes, (m_bytes - start) / page * page);
        // Where the kernel cannot (an older one), the owner's own faults bring the pages in.
        if (length == 0 || madvise(m_memory + start, length, MADV_POPULATE_WRITE) != 0)
            return;
    }
#endif
}

}  // namespace platform::imaging
