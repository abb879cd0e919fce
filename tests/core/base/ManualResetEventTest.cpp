// SPDX-License-Identifier: GPL-3.0-or-later
// The manual-reset event: once set, every later check and wait sees it until it is reset.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/base/ManualResetEvent.h"

namespace kavrim::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kGenerousWait = 10s;

TEST(ManualResetEventTest, StartsAsConstructed) {
    EXPECT_FALSE(ManualResetEvent().IsSet());
    EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(ManualResetEventTest, StaysSetUntilReset) {
    ManualResetEvent event;
    EXPECT_FALSE(event.WaitFor(0ms));

    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Wait();
    EXPECT_TRUE(event.IsSet());

    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.WaitFor(1ms));
}

// Every waiter is inside its wait before the event is set, so each of them is woken by Set
// rather than finding the event already set.
TEST(ManualResetEventTest, SetWakesEveryWaiter) {
    ManualResetEvent event;
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (event.WaitFor(kGenerousWait)) {
                ++woken;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + kGenerousWait;
    while (event.Waiting() < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    const int waitingBeforeSet = event.Waiting();
    const int wokenBeforeSet = woken.load();

    event.Set();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(waitingBeforeSet, 3);
    EXPECT_EQ(wokenBeforeSet, 0);
    EXPECT_EQ(woken.load(), 3);
    EXPECT_EQ(event.Waiting(), 0);
}

TEST(ManualResetEventTest, WaitReturnsWhenAnotherThreadSets) {
    ManualResetEvent event;
    std::thread setter([&] { event.Set(); });

    event.Wait();
    setter.join();
    EXPECT_TRUE(event.IsSet());
}

}  // namespace
}  // namespace kavrim::test
