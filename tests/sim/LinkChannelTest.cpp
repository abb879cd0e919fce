#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "sim/LinkChannel.h"

namespace kavrim::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A channel on one end of a socket pair; the test plays the tool on the other end.
class LinkChannelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        for (const int fd : fds) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        }
        channel = std::make_unique<LinkChannel>(fds[0], LinkKind::kTcp, true);
        peer = fds[1];
    }
    void TearDown() override {
        if (peer >= 0) {
            close(peer);
        }
    }

    // What has arrived at the peer, without waiting: every send above has completed already.
    Bytes PeerReceived() {
        Bytes received(256);
        const ssize_t n = read(peer, received.data(), received.size());
        received.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return received;
    }

    std::unique_ptr<LinkChannel> channel;
    int peer = -1;
};

TEST_F(LinkChannelTest, ASplitReplyWaitsOutItsGapBetweenTheHalves) {
    channel->Queue(Reply{{1, 2, 3, 4, 5}, true, false}, 100, 0);
    channel->Queue(Reply{{6, 7}, false, false}, 100, 0);

    ASSERT_TRUE(channel->Flush(1000));
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2}));
    EXPECT_EQ(channel->NextDueMs(1000), 1100);
    EXPECT_FALSE(channel->HasDueBytes(1099));
    ASSERT_TRUE(channel->Flush(1099));
    EXPECT_EQ(PeerReceived(), Bytes{});

    // The reply queued behind the split one follows its second half at once.
    ASSERT_TRUE(channel->Flush(1100));
    EXPECT_EQ(PeerReceived(), (Bytes{3, 4, 5, 6, 7}));
    EXPECT_EQ(channel->NextDueMs(1100), std::nullopt);
}

TEST_F(LinkChannelTest, ALateReplyWaitsAndHoldsUpTheOnesBehindIt) {
    channel->Queue(Reply{{1, 2}, false, false, 250}, 0, 1000);
    channel->Queue(Reply{{3}, false, false}, 0, 1010);
    EXPECT_EQ(channel->NextDueMs(1010), 1250);
    ASSERT_TRUE(channel->Flush(1249));
    EXPECT_EQ(PeerReceived(), Bytes{});
    ASSERT_TRUE(channel->Flush(1250));
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2, 3}));
}

TEST_F(LinkChannelTest, AClosingLinkFinishesOnceItsQueueIsOut) {
    channel->Queue(Reply{{1, 2}, true, true}, 10, 0);
    channel->CloseAfterQueue();
    ASSERT_TRUE(channel->Flush(0));
    EXPECT_FALSE(channel->IsFinished());
    ASSERT_TRUE(channel->Flush(10));
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2}));
}

TEST_F(LinkChannelTest, TakesRequestsAndNoticesThePeerLeaving) {
    const std::string lines = "@IRID\r\n@IWSW 1\r\n";
    ASSERT_EQ(write(peer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    std::vector<InboundItem> items;
    ASSERT_TRUE(channel->Receive(items, 0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].line, "@IWSW 1");

    close(peer);
    peer = -1;
    EXPECT_FALSE(channel->Receive(items, 0));
}

}  // namespace
}  // namespace kavrim::sim
