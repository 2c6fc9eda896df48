#pragma once

#include <cstddef>

namespace platform::imaging {

// Memory for pixels that are written before they are read: never cleared, and, when large,
// mapped so that the kernel may back it with large (2 MB) pages. A 24-megapixel picture is then
// first touched in some fifty page faults instead of twenty-four thousand, and each fault costs
// more than writing its page does.
class LargeMemory {
public:
    LargeMemory() = default;
    // Uncleared memory of the length; data() is null when there is none.
    explicit LargeMemory(size_t bytes);
    ~LargeMemory();
    LargeMemory(LargeMemory &&other) noexcept;
    LargeMemory &operator=(LargeMemory &&other) noexcept;
    LargeMemory(const LargeMemory &) = delete;
    LargeMemory &operator=(const LargeMemory &) = delete;

    void *data() const { return m_data; }
    size_t size() const { return m_size; }

    // Room for at least the count of values, kept for the next call: memory reused from call to
    // call faults nothing. What it held before is not kept when it has to grow.
    template <class T>
    T *atLeast(size_t count)
    {
        if (m_size < count * sizeof(T)) {
            release();
            *this = LargeMemory(count * sizeof(T));
        }
        return static_cast<T *>(m_data);
    }

    // Below this a mapping of its own would hold a few large pages at most.
    static constexpr size_t largeBytes = size_t(8) << 20;

private:
    void release();

    void *m_data = nullptr;
    size_t m_size = 0;
    bool m_mapped = false;
};

}  // namespace platform::imaging
