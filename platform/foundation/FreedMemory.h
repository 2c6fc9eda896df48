#pragma once

namespace platform::foundation {

// Gives the memory the allocator keeps after large frees (a closed document's pictures, freed on
// render threads whose arenas would otherwise hold them) back to the system, once the work that
// follows the close has settled. Calls within that time make one return. Main thread only.
void returnFreedMemorySoon();

}  // namespace platform::foundation
