#include "platform/imaging/FreshPages.h"
#include "platform/imaging/LargeMemory.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace platform::imaging;

namespace {

// What the owner writes while the pages are brought in stays written, wherever it lands: ahead
// of the threads bringing pages in, behind them, or on the very page one is bringing in.
TEST(FreshPages, LeaveWhatTheOwnerWritesAsItIs)
{
    const size_t bytes = size_t(64) << 20;
    LargeMemory memory(bytes);
    ASSERT_NE(memory.data(), nullptr);
    auto *words = static_cast<std::uint32_t *>(memory.data());
    const size_t count = bytes / sizeof(std::uint32_t);
    {
        const FreshPages pages(memory.data(), bytes);
        for (size_t index = 0; index < count; ++index)
            words[index] = std::uint32_t(index * 2654435761u);
    }
    for (size_t index = 0; index < count; ++index)
        ASSERT_EQ(words[index], std::uint32_t(index * 2654435761u)) << index;
}

}  // namespace
