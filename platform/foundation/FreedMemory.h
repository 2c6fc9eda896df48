#pragma once

namespace platform::foundation {

// Gives the memory the allocator keeps after large frees (a closed document's pictures, freed on
// render threads whose arenas would otherwise hold them) back to the system, once the work that
// follows the close has settled, and again once the workers that work left idle have ended and
// freed what they kept (their drawing contexts with their idle textures). Each return comes that
// long after the last call. Main thread only.
void returnFreedMemorySoon();

}  // namespace platform::foundation
