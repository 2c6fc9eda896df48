/*
 * Checks a counter that hands out identifiers, and random numbers that stay within their bounds.
 */
#include "Tessarine/foundation/RunningIdentifiers.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using namespace Tessarine;

TEST(RunningIdentifiers, CountUpPastEveryRegisteredIdentifier)
{
    qint64 counter = 0;
    EXPECT_EQ(nextID(counter), 1);
    EXPECT_EQ(nextID(counter), 2);
    counter = 5;
    // Registering can raise the counter but not lower it: 3 leaves 5 alone, 9 lifts it, and the
    // next identifier is 10.
    registerID(counter, 3);
    EXPECT_EQ(counter, 5);
    registerID(counter, 9);
    EXPECT_EQ(counter, 9);
    EXPECT_EQ(nextID(counter), 10);
    registerID(counter, -4);
    EXPECT_EQ(counter, 10);

    counter = std::numeric_limits<qint64>::max();
    // The overflow is refused before the counter changes.
    EXPECT_THROW(nextID(counter), std::overflow_error);
    EXPECT_EQ(counter, std::numeric_limits<qint64>::max());
}

TEST(RandomUniform, StaysInItsRanges)
{
    // Nothing lies below a bound of 0, so the result is 0 itself.
    EXPECT_EQ(randomUniform(0u), 0u);
    EXPECT_EQ(randomUniform(1u), 0u);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LT(randomUniform(3u), 3u);
        const double u = randomUniform();
        EXPECT_TRUE(u >= 0 && u < 1);
        const double scaled = randomUniform(4.0);
        EXPECT_TRUE(scaled >= 0 && scaled < 4);
        EXPECT_EQ(random(2, 2), 2);
        const double reversed = random(5, 1);   // lower above upper: (upper, lower]
        EXPECT_TRUE(reversed > 1 && reversed <= 5);
    }
    EXPECT_LT(randomUniform(4294967295u), 4294967295u);
}
