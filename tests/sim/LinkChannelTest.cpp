// SPDX-License-Identifier: GPL-3.0-or-later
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

InboundItem TextRequest(std::string line) {
    InboundItem item;
    item.kind = InboundItem::Kind::kText;
    item.line = std::move(line);
    return item;
}

TEST_F(LinkChannelTest, ASplitReplyWaitsOutItsGapBetweenTheHalves) {
    channel->Queue(TextRequest("@A"), Reply{{1, 2, 3, 4, 5}, true, false}, 100, 0);
    channel->Queue(TextRequest("@B"), Reply{{6, 7}, false, false}, 100, 0);

    ASSERT_TRUE(channel->Flush(1'000'000));
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2}));
    EXPECT_EQ(channel->NextDueUs(1'000'000), 1'100'000);
    EXPECT_FALSE(channel->HasDueBytes(1'099'999));
    ASSERT_TRUE(channel->Flush(1'099'999));
    EXPECT_EQ(PeerReceived(), Bytes{});

    // The reply queued behind the split one follows its second half at once.
    ASSERT_TRUE(channel->Flush(1'100'000));
    EXPECT_EQ(PeerReceived(), (Bytes{3, 4, 5, 6, 7}));
    EXPECT_EQ(channel->NextDueUs(1'100'000), std::nullopt);
}

TEST_F(LinkChannelTest, ALateReplyWaitsAndHoldsUpTheOnesBehindIt) {
    channel->Queue(TextRequest("@A"), Reply{{1, 2}, false, false, 250}, 0, 1'000'000);
    channel->Queue(TextRequest("@B"), Reply{{3}, false, false}, 0, 1'010'000);
    EXPECT_EQ(channel->NextDueUs(1'010'000), 1'250'000);
    ASSERT_TRUE(channel->Flush(1'249'999));
    EXPECT_EQ(PeerReceived(), Bytes{});
    ASSERT_TRUE(channel->Flush(1'250'000));
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2, 3}));
}

TEST_F(LinkChannelTest, AClosingLinkFinishesOnceItsQueueIsOut) {
    channel->Queue(TextRequest("@A"), Reply{{1, 2}, true, true}, 10, 0);
    channel->CloseAfterQueue();
    ASSERT_TRUE(channel->Flush(0));
    EXPECT_FALSE(channel->IsFinished());
    ASSERT_TRUE(channel->Flush(10'000));
    EXPECT_TRUE(channel->IsFinished());
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2}));
}

// At 100000 baud a byte takes 100 us. A request of 4 bytes (2 and CR LF) is on the wire for
// 400 us, the detector turns round in 1 ms, then its answer goes out in chunks a millisecond
// apart, its last byte exactly when the wire has carried it.
TEST_F(LinkChannelTest, APacedLineSendsEachByteWhenTheWireHasCarriedIt) {
    auto paced = std::make_unique<LinkChannel>(channel->Fd(), LinkKind::kPty, false,
                                               SerialPace{100'000, 1000});
    const Bytes answer(25, 0x55);
    paced->Queue(TextRequest("@A"), Reply{answer, false, false}, 0, 0);

    EXPECT_EQ(paced->NextDueUs(0), 1'500);  // 400 + 1000 + the first byte's 100
    ASSERT_TRUE(paced->Flush(1'499));
    EXPECT_EQ(PeerReceived(), Bytes{});
    ASSERT_TRUE(paced->Flush(1'500));
    EXPECT_EQ(PeerReceived().size(), 1u);
    // The next chunk a millisecond later holds what the wire carried by then.
    EXPECT_EQ(paced->NextDueUs(1'500), 2'500);
    ASSERT_TRUE(paced->Flush(2'500));
    EXPECT_EQ(PeerReceived().size(), 10u);
    ASSERT_TRUE(paced->Flush(3'500));
    EXPECT_EQ(PeerReceived().size(), 10u);
    // The last chunk is due when the last byte is through, not a whole chunk later.
    EXPECT_EQ(paced->NextDueUs(3'500), 3'900);
    ASSERT_TRUE(paced->Flush(3'900));
    EXPECT_EQ(PeerReceived().size(), 4u);
    EXPECT_EQ(paced->NextDueUs(3'900), std::nullopt);

    // An answer queued while the line is busy follows the one before it on the wire.
    paced->Queue(TextRequest("@A"), Reply{{1, 2}, false, false}, 0, 3'000);
    paced->Queue(TextRequest("@A"), Reply{{3}, false, false}, 0, 3'000);
    EXPECT_EQ(paced->NextDueUs(4'000), 4'500);  // 3000 + 400 + 1000 + 100
    ASSERT_TRUE(paced->Flush(4'600));
    EXPECT_EQ(PeerReceived(), (Bytes{1, 2}));
    EXPECT_EQ(paced->NextDueUs(4'600), 4'700);

    ASSERT_TRUE(paced->Flush(4'700));
    EXPECT_EQ(PeerReceived(), (Bytes{3}));

    // A late answer starts its delay after the turnaround.
    paced->Queue(TextRequest("@A"), Reply{{4}, false, false, 2}, 0, 10'000);
    EXPECT_EQ(paced->NextDueUs(10'000), 13'500);  // 10000 + 400 + 1000 + 2000 + 100
}

InboundItem RtuRequest(std::vector<std::uint8_t> pdu) {
    InboundItem item;
    item.kind = InboundItem::Kind::kModbus;
    item.unit = 1;
    item.pdu = std::move(pdu);
    return item;
}

// RTU frames take the line in turn, each 3.5 characters (350 us at 100000 baud) after the last
// byte before it: the detector knows a request has ended only that long after its last byte,
// and the next request is taken as starting no sooner than that long after the answer.
TEST_F(LinkChannelTest, APacedLineFramesEachRtuFrameWithItsSilence) {
    auto paced = std::make_unique<LinkChannel>(channel->Fd(), LinkKind::kPty, false,
                                               SerialPace{100'000, 1000});
    const Bytes answer(9, 0x55);  // unit, function, count, two registers, CRC
    // 8 bytes of request: on the wire 0..800, silent to 1150, turned round by 2150.
    paced->Queue(RtuRequest({4, 0, 0, 0, 2}), Reply{answer, false, false}, 0, 0);
    EXPECT_EQ(paced->NextDueUs(0), 2'250);
    for (std::int64_t now = 2'250; paced->NextDueUs(now); now = *paced->NextDueUs(now)) {
        ASSERT_TRUE(paced->Flush(now));
    }
    EXPECT_EQ(PeerReceived(), answer);  // its last byte at 3050
    // The next request, sent at once: from 3400 to 4200, silent to 4550, turned round by 5550.
    paced->Queue(RtuRequest({4, 0, 0, 0, 2}), Reply{answer, false, false}, 0, 3'060);
    EXPECT_EQ(paced->NextDueUs(3'060), 5'650);
    // 3.5 characters of the line's rate; an unpaced line has none.
    EXPECT_EQ(SerialPace({100'000, 1000}).FrameSilenceUs(), 350);
    EXPECT_EQ(SerialPace{}.FrameSilenceUs(), 0);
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
