#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace testsupport {

// Runs the work on a thread of its own and waits for it at most the bound: a reader that blocks
// (on a named pipe, say) fails the test instead of hanging it. The bound only catches a reader
// that never returns; it is no measure of speed. A thread still blocked is left to end with the
// process.
inline ::testing::AssertionResult finishesWithin(std::chrono::seconds bound, std::function<void()> work)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work = std::move(work)] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(bound) == std::future_status::ready)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still under way after " << bound.count() << " s";
}

}  // namespace testsupport
