#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace platform::imaging {

// Brings the pages of fresh memory in on other threads, first to last, while the owner's thread
// fills them in that order: a single-threaded decoder then finds its output's pages present
// instead of stopping at each for the kernel to clear it. The memory's contents are left as they
// are, so the owner may write any page at any time. Stops and waits for its threads when
// destroyed.
class FreshPages {
public:
    FreshPages(void *memory, size_t bytes);
    ~FreshPages();
    FreshPages(const FreshPages &) = delete;
    FreshPages &operator=(const FreshPages &) = delete;

private:
    void bringIn();

    char *m_memory;
    size_t m_bytes;
    std::atomic<size_t> m_next{0};
    std::atomic<bool> m_stopped{false};
    std::vector<std::thread> m_threads;
};

}  // namespace platform::imaging
