// SPDX-License-Identifier: GPL-3.0-or-later
// Subscribing, unsubscribing and posting on the notification map.

#include <gtest/gtest.h>

#include <vector>

#include "RecordingPoster.h"
#include "core/engine/NotificationMap.h"

namespace kavrim::test {
namespace {

// Exercises the map from notification codes to ordered lists of windows. Tests subscribe windows,
// post a code and compare what the recording poster received, or look at the lists directly. The
// map decides who is addressed and in which order, while the poster knows which windows exist, so
// the fixture opens three windows there before each test.
constexpr std::uint32_t kCode = 4125;
constexpr std::uint32_t kOtherCode = 4126;

class NotificationMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const WindowId window : {1, 2, 3}) {
            poster_.Open(window);
        }
    }

    // Declared before the map, which keeps a pointer to it: members are destroyed in reverse
    // order, so the poster outlives the map.
    RecordingPoster poster_;
    NotificationMap map_{&poster_};
};

TEST_F(NotificationMapTest, PostReachesSubscribersInSubscriptionOrder) {
    map_.Subscribe(3, kCode);
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);
    // A second code for window 2 must not bring it a second delivery of kCode.
    map_.Subscribe(2, kOtherCode);

    // The largest 32-bit value and a negative number show that both parameters arrive without
    // being cut or losing the sign.
    map_.Post(kCode, 0xFFFFFFFFu, -5);

    EXPECT_EQ(poster_.Receivers(), (std::vector<WindowId>{3, 1, 2}));
    for (const auto& delivery : poster_.Deliveries()) {
        EXPECT_EQ(delivery.notification.code, kCode);
        EXPECT_EQ(delivery.notification.wparam, 0xFFFFFFFFu);
        EXPECT_EQ(delivery.notification.lparam, -5);
    }
}

TEST_F(NotificationMapTest, SubscribingTwicePostsOnce) {
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);
    map_.Subscribe(1, kCode);

    map_.Post(kCode, 0, 0);

    // The repeated subscription also leaves window 1 in its first place instead of moving it to
    // the end.
    EXPECT_EQ(poster_.Receivers(), (std::vector<WindowId>{1, 2}));
}

TEST_F(NotificationMapTest, UnsubscribeRemovesTheWindowFromEveryCode) {
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);
    map_.Subscribe(1, kOtherCode);

    map_.Unsubscribe(1);
    map_.Post(kCode, 0, 0);
    map_.Post(kOtherCode, 0, 0);

    // The one delivery comes from kCode; the list of kOtherCode is empty by now, so its post
    // reaches nobody.
    EXPECT_EQ(poster_.Receivers(), (std::vector<WindowId>{2}));
    EXPECT_TRUE(map_.HasList(kOtherCode));  // lists live as long as the map
}

TEST_F(NotificationMapTest, UnsubscribingAWindowThatNeverSubscribedChangesNothing) {
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);

    map_.Unsubscribe(3);

    EXPECT_EQ(map_.Subscribers(kCode), (std::vector<WindowId>{1, 2}));
    // Unsubscribing does not create a list for a code that had no subscriber.
    EXPECT_FALSE(map_.HasList(kOtherCode));
}

TEST_F(NotificationMapTest, PostToACodeNobodyWantsCreatesNoList) {
    map_.Post(kCode, 1, 2);

    EXPECT_FALSE(map_.HasList(kCode));
    EXPECT_TRUE(poster_.Deliveries().empty());
}

TEST_F(NotificationMapTest, DestroyedWindowIsSkippedAndStaysListed) {
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);
    map_.Subscribe(3, kCode);

    // Only the poster learns that the window is gone; the map is not told and keeps its entry.
    poster_.Destroy(2);
    map_.Post(kCode, 0, 0);

    EXPECT_EQ(poster_.Receivers(), (std::vector<WindowId>{1, 3}));
    EXPECT_EQ(map_.Subscribers(kCode), (std::vector<WindowId>{1, 2, 3}));
}

TEST_F(NotificationMapTest, ResubscribingAfterUnsubscribeGoesToTheEnd) {
    map_.Subscribe(1, kCode);
    map_.Subscribe(2, kCode);
    map_.Unsubscribe(1);
    map_.Subscribe(1, kCode);

    EXPECT_EQ(map_.Subscribers(kCode), (std::vector<WindowId>{2, 1}));
}

TEST(NotificationMapWithoutPosterTest, PostsNothing) {
    NotificationMap map;
    map.Subscribe(1, kCode);

    map.Post(kCode, 0, 0);  // no window system yet: nothing to post to, nothing breaks

    // Subscriptions are recorded even without a poster.
    EXPECT_EQ(map.Subscribers(kCode), (std::vector<WindowId>{1}));
}

}  // namespace
}  // namespace kavrim::test
