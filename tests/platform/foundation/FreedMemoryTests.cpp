#include "platform/foundation/FreedMemory.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/WorkerThreads.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using platform::foundation::Clock;
using platform::foundation::ManualClock;
using platform::foundation::WorkerThreads;
using testsupport::runOnePass;

// What a part of the program keeps for reuse is let go at each return of freed memory after a
// close: once the close's work has settled, and again once the workers it left idle have ended.
// A second close before then starts both waits again.
TEST(FreedMemory, WhatIsKeptForReuseIsLetGoAtEachReturnAfterTheLastClose)
{
    ManualClock clock(500.0);
    Clock::setCurrent(&clock);
    auto letGoes = std::make_shared<std::atomic<int>>(0);
    // Registered on another thread, as a worker opening its drawing context registers.
    std::thread([letGoes] { platform::foundation::letGoBeforeReturningMemory([letGoes] { ++*letGoes; }); }).join();
    const double workersEnded = WorkerThreads::idleLifetimeMilliseconds() / 1000.0;
    const auto advance = [&clock](double seconds) {
        clock.advance(seconds);
        runOnePass();
    };

    platform::foundation::returnFreedMemorySoon();
    advance(1.5);
    platform::foundation::returnFreedMemorySoon();
    advance(1.5);
    EXPECT_EQ(*letGoes, 0) << "the second close started the wait again";
    advance(0.5);
    EXPECT_EQ(*letGoes, 1);
    advance(workersEnded - 0.2);
    EXPECT_EQ(*letGoes, 1);
    advance(0.2);
    EXPECT_EQ(*letGoes, 2);
    advance(workersEnded + 10);
    EXPECT_EQ(*letGoes, 2);
    Clock::setCurrent(nullptr);
}

namespace {

// Whether the C library's allocator serves malloc. A sanitizer's allocator stands in for it in
// those builds, and the C library's reports then say nothing of this program's blocks.
bool theLibraryAllocatorServes()
{
    constexpr std::size_t bytes = 64 * 1024;
    const std::size_t usedBefore = mallinfo2().uordblks;
    auto *block = static_cast<volatile char *>(std::malloc(bytes));
    block[0] = 1;
    const bool counted = mallinfo2().uordblks >= usedBefore + bytes;
    std::free(const_cast<char *>(block));
    return counted;
}

constexpr const char *anotherAllocator = "another allocator stands in for the C library's";

// The allocator's arenas in use, counted from its own report.
int allocatorArenas()
{
    char *report = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&report, &length);
    malloc_info(0, stream);
    std::fclose(stream);
    const std::string text(report, length);
    std::free(report);
    int arenas = 0;
    for (size_t at = text.find("<heap nr="); at != std::string::npos; at = text.find("<heap nr=", at + 1))
        ++arenas;
    return arenas;
}

// Allocates on `count` threads that all live at once, so that none takes over the arena of one
// that has ended.
void allocateOnThreadsAtOnce(int count)
{
    std::latch allStarted(count);
    std::vector<std::thread> threads;
    for (int index = 0; index < count; ++index)
        threads.emplace_back([&allStarted] {
            std::vector<char> block(64 * 1024);
            block[0] = 1;
            allStarted.arrive_and_wait();
        });
    for (std::thread &thread : threads)
        thread.join();
}

}  // namespace

// Threads that all allocate at once share no more arenas than the bound, one per processor. Run
// in a fresh process of its own, where no earlier test has opened arenas.
TEST(FreedMemory, ThreadsShareNoMoreArenasThanTheBound)
{
    if (!theLibraryAllocatorServes())
        GTEST_SKIP() << anotherAllocator;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int bound = platform::foundation::boundAllocatorArenas();
            allocateOnThreadsAtOnce(3 * bound + 2);
            std::exit(allocatorArenas() <= bound ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A picture's block freed after an earlier one is given back, not kept for reuse: the allocator
// left alone would have raised its thresholds at the first free and kept the second block.
TEST(FreedMemory, LargeBlocksFreedOneAfterAnotherAreGivenBack)
{
    if (!theLibraryAllocatorServes())
        GTEST_SKIP() << anotherAllocator;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::foundation::boundAllocatorArenas();
            constexpr std::size_t pictureBytes = 20 * 1024 * 1024;
            for (int picture = 0; picture < 2; ++picture) {
                auto *block = static_cast<volatile char *>(std::malloc(pictureBytes));
                for (std::size_t at = 0; at < pictureBytes; at += 4096)
                    block[at] = 1;
                std::free(const_cast<char *>(block));
            }
            std::exit(mallinfo2().fordblks < 10 * 1024 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A block of 32 MB or more is mapped apart and goes back whole when freed; a smaller one comes
// from an arena. Left alone, the allocator would map every block above 128 KB at first and then
// raise the threshold as blocks are freed. Each size in a fresh process of its own.
TEST(FreedMemory, BlocksOfThirtyTwoMegabytesOrMoreAreMappedApart)
{
    if (!theLibraryAllocatorServes())
        GTEST_SKIP() << anotherAllocator;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        std::size_t megabytes;
        bool mapped;
    } cases[] = {{1, false}, {24, false}, {31, false}, {32, true}, {48, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EXIT(
            {
                platform::foundation::boundAllocatorArenas();
                const std::size_t bytes = c.megabytes * 1024 * 1024;
                const std::size_t mappedBefore = mallinfo2().hblkhd;
                auto *block = static_cast<volatile char *>(std::malloc(bytes));
                block[0] = 1;
                block[bytes - 1] = 1;
                const bool mapped = mallinfo2().hblkhd >= mappedBefore + bytes;
                std::free(const_cast<char *>(block));
                std::exit(mapped == c.mapped ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}
