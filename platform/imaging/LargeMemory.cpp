/*
 * Owns one block of uncleared memory, taken from mmap when large and from malloc otherwise.
 * m_mapped records which it was, because release must give the block back the same way; moving
 * hands over pointer, size and flag together.
 */
#include "platform/imaging/LargeMemory.h"

#include <cstdlib>
#include <utility>

#include <sys/mman.h>

namespace platform::imaging {

LargeMemory::LargeMemory(size_t bytes)
{
    if (bytes >= largeBytes) {
        void *address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (address != MAP_FAILED) {
            // Only a hint: if it is refused the mapping still works with ordinary pages, so the
            // result is not looked at.
            madvise(address, bytes, MADV_HUGEPAGE);
            m_data = address;
            m_size = bytes;
            m_mapped = true;
            return;
        }
    }
    // Reached for small requests and also when the mapping failed.
    m_data = bytes > 0 ? std::malloc(bytes) : nullptr;
    m_size = m_data ? bytes : 0;
}

LargeMemory::~LargeMemory()
{
    release();
}

LargeMemory::LargeMemory(LargeMemory &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, false))
{
}

LargeMemory &LargeMemory::operator=(LargeMemory &&other) noexcept
{
    // Without this test a self-move would free the block it is meant to keep.
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, false);
    }
    return *this;
}

void LargeMemory::release()
{
    if (m_mapped)
        munmap(m_data, m_size);
    else
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_mapped = false;
}

}  // namespace platform::imaging
