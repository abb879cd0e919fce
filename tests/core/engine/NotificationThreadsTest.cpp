// SPDX-License-Identifier: GPL-3.0-or-later
// Posting from several threads while the window thread subscribes and unsubscribes. Meant for
// the ThreadSanitizer build as much as for the counts.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/engine/NotificationMap.h"
#include "core/engine/QueueMessagePoster.h"

namespace kavrim::test {
namespace {

using namespace std::chrono_literals;

// Runs one notification map and its queueing poster under concurrent use. Posting threads send
// numbered notifications through the map into one queue per window, while another thread changes
// subscriptions or removes a window. The tests then compare the queues with the number of posts
// sent.
constexpr std::uint32_t kCode = 4125;
constexpr int kPosters = 4;
constexpr int kPostsEach = 2000;
// Limits each single wait, so a lost notification ends the receiving loop instead of hanging the
// test.
constexpr auto kGenerousWait = 10s;

TEST(NotificationThreadsTest, PostsFromSeveralThreadsAllArriveInTheirOwnOrder) {
    QueueMessagePoster poster;
    NotificationMap map(&poster);
    for (const WindowId window : {1, 2, 3}) {
        poster.AddWindow(window);
    }
    map.Subscribe(1, kCode);
    map.Subscribe(2, kCode);

    std::atomic<bool> posting{true};
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
        // t is captured by value because the loop changes it while the thread runs. It travels as
        // wparam and the running number as lparam, which lets the receiver check each poster
        // separately.
        posters.emplace_back([&map, t] {
            for (int i = 0; i < kPostsEach; ++i) {
                map.Post(kCode, static_cast<std::uint64_t>(t), i);
            }
        });
    }
    // The window thread keeps changing the subscriptions of another window meanwhile.
    std::thread windowThread([&] {
        while (posting.load()) {
            map.Subscribe(3, kCode);
            map.Unsubscribe(3);
        }
    });

    // Starts at -1 so that the first number expected from each poster is 0.
    std::vector<std::int64_t> lastOfPoster(kPosters, -1);
    int received = 0;
    bool inOrder = true;
    while (received < kPosters * kPostsEach) {
        const auto taken = poster.Take(1, kGenerousWait);
        if (!taken) {
            break;
        }
        std::int64_t& last = lastOfPoster.at(taken->wparam);
        // Posts of different threads may interleave freely; within one thread each number must
        // follow the last without a gap.
        inOrder = inOrder && taken->lparam == last + 1;
        last = taken->lparam;
        ++received;
    }
    for (std::thread& thread : posters) {
        thread.join();
    }
    // Cleared after the posters are joined, so subscriptions keep changing until the last post,
    // and before joining the window thread, whose loop ends only on this flag.
    posting = false;
    windowThread.join();

    EXPECT_EQ(received, kPosters * kPostsEach);
    EXPECT_TRUE(inOrder);
    // Nothing was taken from window 2, so its queue still holds all 8000 posts.
    EXPECT_EQ(poster.Pending(2), static_cast<std::size_t>(kPosters * kPostsEach));
}

TEST(NotificationThreadsTest, WindowDestroyedWhilePostsArriveGetsNoMore) {
    QueueMessagePoster poster;
    NotificationMap map(&poster);
    poster.AddWindow(1);
    poster.AddWindow(2);
    map.Subscribe(1, kCode);
    map.Subscribe(2, kCode);

    std::thread worker([&] {
        for (int i = 0; i < kPostsEach; ++i) {
            map.Post(kCode, 0, i);
        }
    });
    // Races with the worker, so how many posts window 2 got before this varies. The count of 0
    // below requires that removal drops what was queued and that later posts are not kept.
    poster.RemoveWindow(2);
    worker.join();

    EXPECT_EQ(poster.Pending(2), 0u);
    EXPECT_EQ(poster.Pending(1), static_cast<std::size_t>(kPostsEach));
}

}  // namespace
}  // namespace kavrim::test
