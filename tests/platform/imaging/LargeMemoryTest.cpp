#include "platform/imaging/LargeMemory.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::imaging;

// A kept buffer is the same memory as long as what is asked fits, so that later tiles fault in
// nothing; asked for more, small or large, it has room for every value.
TEST(LargeMemory, KeepsItsRoomAndGrowsWhenAskedForMore)
{
    constexpr size_t small = 1000, large = LargeMemory::largeBytes / sizeof(float) + 1, larger = 4 * large;
    LargeMemory memory;
    size_t room = 0;
    for (const size_t count : {small, small / 2, large, larger, large, small}) {
        const void *before = memory.data();
        float *values = memory.atLeast<float>(count);
        ASSERT_NE(values, nullptr) << count;
        if (count * sizeof(float) <= room) {
            EXPECT_EQ(values, before) << count;
        }
        room = memory.size();
        EXPECT_GE(room, count * sizeof(float));
        std::fill(values, values + count, float(count));
        EXPECT_EQ(values[count - 1], float(count));
    }
}
