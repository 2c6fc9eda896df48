#pragma once

#include <functional>

namespace platform::foundation {

// Gives the memory the allocator keeps after large frees (a closed document's pictures, freed on
// render threads whose arenas would otherwise hold them) back to the system, once the work that
// follows the close has settled, and again once the workers that work left idle have ended and
// freed what they kept (their drawing contexts with their idle textures). Each return comes that
// long after the last call. Main thread only.
void returnFreedMemorySoon();

// Bounds the allocator to one arena per processor. Left alone it opens up to eight per processor
// as threads contend, and each keeps what its threads freed (a picture decoded on one worker and
// freed on another) where a return of freed memory reaches it only in part. Call once at start,
// before other threads run; returns the bound. It also keeps the allocator from keeping large
// freed blocks for reuse: an export's pictures would otherwise stay resident after the close.
int boundAllocatorArenas();

// Registers what a part of the program keeps for reuse and can let go before freed memory is
// returned (the main thread's idle textures, which no thread's end takes with it): `letGo` runs
// on the main thread before each return. Any thread may register.
void letGoBeforeReturningMemory(std::function<void()> letGo);

}  // namespace platform::foundation
