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

    event.Set();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woken.load(), 3);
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
