#pragma once

#include <cstdint>

namespace testsupport {

// Ends the process by a real segmentation fault: a write into the first page, which is never
// mapped. The address is not known to the compiler, so the fault is not a trap it made, and it
// is not null, so the undefined behaviour check of a sanitizer build lets the write through
// instead of ending the program itself first.
inline void writeIntoTheUnmappedFirstPage()
{
    static volatile std::uintptr_t firstPage = 16;
    *reinterpret_cast<volatile int *>(firstPage) = 1;
}

}  // namespace testsupport
