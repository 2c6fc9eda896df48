#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform::imaging {

// The standard allocator, except that a container grown without values given leaves its new
// values uninitialised: for buffers whose every value is written before it is read, which would
// otherwise be cleared for nothing.
template <class T>
class UninitialisedAllocator : public std::allocator<T> {
public:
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
