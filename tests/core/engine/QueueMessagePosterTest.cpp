// SPDX-License-Identifier: GPL-3.0-or-later
// Window queues without a window system: what the command-line program and the tests use.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/engine/QueueMessagePoster.h"

namespace kavrim::test {
namespace {

using namespace std::chrono_literals;

// Only an upper limit for a slow thread start.
constexpr auto kGenerousWait = 10s;

// Only wparam differs between posts, so it alone tells which one was taken.
Notification Numbered(std::uint64_t wparam) {
    return Notification{4124, wparam, 0};
}

// The posts are interleaved: one queue shared by both windows would hand window 1 the 20 before
// the 11.
TEST(QueueMessagePosterTest, EachWindowTakesItsOwnOldestFirst) {
    QueueMessagePoster poster;
    poster.AddWindow(1);
    poster.AddWindow(2);

    poster.Post(1, Numbered(10));
    poster.Post(2, Numbered(20));
    poster.Post(1, Numbered(11));

    EXPECT_EQ(poster.Pending(1), 2u);
    EXPECT_EQ(poster.TryTake(1)->wparam, 10u);
    EXPECT_EQ(poster.TryTake(1)->wparam, 11u);
    EXPECT_FALSE(poster.TryTake(1).has_value());
    EXPECT_EQ(poster.TryTake(2)->wparam, 20u);
}

TEST(QueueMessagePosterTest, PostsToAWindowThatIsGoneAreDropped) {
    QueueMessagePoster poster;
    poster.AddWindow(1);
    poster.Post(1, Numbered(1));

    // One notification is still waiting here, so Pending(1) at 0 covers it as well as the later
    // post.
    poster.RemoveWindow(1);
    poster.Post(1, Numbered(2));
    poster.Post(5, Numbered(3));  // never was a window

    EXPECT_FALSE(poster.IsWindow(1));
    EXPECT_EQ(poster.Pending(1), 0u);
    EXPECT_EQ(poster.Pending(5), 0u);
}

TEST(QueueMessagePosterTest, TakeWaitsForAPostFromAnotherThread) {
    QueueMessagePoster poster;
    poster.AddWindow(1);
    // The post may come before or after Take begins to wait; either way 42 must arrive.
    std::thread worker([&] { poster.Post(1, Numbered(42)); });

    const auto taken = poster.Take(1, kGenerousWait);
    // Joined before the ASSERT, which returns on failure: destroying a joinable std::thread
    // terminates the program.
    worker.join();

    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->wparam, 42u);
}

TEST(QueueMessagePosterTest, TakeGivesUpWhenNothingComes) {
    QueueMessagePoster poster;
    poster.AddWindow(1);
    poster.AddWindow(2);
    // A post for window 2 must not end the wait on window 1.
    poster.Post(2, Numbered(1));

    EXPECT_FALSE(poster.Take(1, 1ms).has_value());
}

}  // namespace
}  // namespace kavrim::test
