#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <sys/mman.h>

namespace platform::imaging {

// The standard allocator, except that a container grown without values given leaves its new
// values uninitialised: for buffers whose every value is written before it is read, which would
// otherwise be cleared for nothing. A block of 8 MB or more is mapped apart and goes back
// to the system when freed: taken from the allocator's arenas, the tiles of an export's many
// steps would leave them holding hundreds of megabytes once freed.
template <class T>
class UninitialisedAllocator : public std::allocator<T> {
public:
    static constexpr std::size_t mappedBytes = std::size_t(8) << 20;

    T *allocate(std::size_t count)
    {
        if (count * sizeof(T) < mappedBytes)
            return std::allocator<T>::allocate(count);
        void *block = mmap(nullptr, count * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return static_cast<T *>(block);
    }
    void deallocate(T *block, std::size_t count)
    {
        if (count * sizeof(T) < mappedBytes)
            std::allocator<T>::deallocate(block, count);
        else
            munmap(block, count * sizeof(T));
    }

    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };

    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept
    {
    }

    template <class U>
    void construct(U *at) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(at)) U;
    }
    template <class U, class... Arguments>
    void construct(U *at, Arguments &&...arguments)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace platform::imaging
