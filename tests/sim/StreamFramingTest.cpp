// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/modbus/ModbusFrame.h"
#include "sim/StreamFraming.h"

namespace kavrim::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Kind = InboundItem::Kind;

// Copies just the characters, with no closing NUL, so the line ends must be written out in the
// text.
Bytes Text(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Frames as the tool builds them.
Bytes Request(Framing framing, const modbus::Request& request, const Bytes& data = {}) {
    // The request's values are, in order, unit, function, address, count or value, and
    // transaction. The transaction only travels in a TCP frame, so RTU requests may leave it out.
    Bytes frame;
    if (framing == Framing::kTcp) {
        modbus::BuildTcpRequest(request, data.data(), frame);
    } else {
        modbus::BuildRtuRequest(request, data.data(), frame);
    }
    return frame;
}

// A readable summary of what the parser took: "M1:04..." per Modbus frame, "T:line" per line.
std::vector<std::string> Describe(const std::vector<InboundItem>& items) {
    // Bytes of the PDU are written in decimal, so address 0x3116 reads "49,22,". A bad CRC is
    // noted without unit or content.
    std::vector<std::string> text;
    for (const InboundItem& item : items) {
        switch (item.kind) {
            case Kind::kModbus: {
                std::string d = "M" + std::to_string(item.unit) + "/" +
                                std::to_string(item.transactionId) + ":";
                for (const std::uint8_t b : item.pdu) {
                    d += std::to_string(b) + ",";
                }
                text.push_back(d);
                break;
            }
            case Kind::kText:
                text.push_back("T:" + item.line);
                break;
            case Kind::kBadCrc:
                text.push_back("CRC");
                break;
        }
    }
    return text;
}

// The cuts are ascending offsets from the start of the stream, not piece lengths: {3, 7} on ten
// bytes feeds 3, 4 and 3 bytes. No cuts means one single read.
std::vector<std::string> FeedInPieces(Framing framing, const Bytes& stream,
                                      const std::vector<std::size_t>& cuts) {
    FrameParser parser(framing);
    std::vector<InboundItem> items;
    std::size_t at = 0;
    for (std::size_t cut : cuts) {
        // Every piece arrives at time 0, so the RTU silence rule cannot discard a frame that is
        // cut in two.
        auto taken = parser.Feed(std::span(stream).subspan(at, cut - at), 0);
        items.insert(items.end(), taken.begin(), taken.end());
        at = cut;
    }
    auto taken = parser.Feed(std::span(stream).subspan(at), 0);
    items.insert(items.end(), taken.begin(), taken.end());
    // These checks require a stream of complete frames and lines; a partial item at the end would
    // stay buffered and fail here.
    EXPECT_EQ(parser.Buffered(), 0u);
    EXPECT_EQ(parser.DroppedBytes(), 0u);
    return Describe(items);
}

class FramingTest : public ::testing::TestWithParam<Framing> {
  protected:
    // Modbus frames and text lines mixed as the tool sends them on one link.
    Bytes MixedStream() const {
        const Framing f = GetParam();
        // Two registers of data for the function 16 request, whose frame therefore has a byte
        // count of 4 before 17,34,51,68.
        const Bytes words = {0x11, 0x22, 0x33, 0x44};
        return Join({Request(f, {1, 4, 0x3116, 8, 7}), Text("@IRID\r\n"),
                     Request(f, {1, 16, 0x3118, 2, 8}, words), Text("@MWSW 1234,3\r\n"),
                     Request(f, {1, 6, 0x2007, 5, 9}), Text("@A\r\n")});
    }
    std::vector<std::string> Expected() const {
        const bool tcp = GetParam() == Framing::kTcp;
        // An RTU frame has no transaction number, so the parser reports 0 for it.
        const auto frame = [tcp](int transaction, const std::string& pdu) {
            return "M1/" + (tcp ? std::to_string(transaction) : std::string("0")) + ":" + pdu;
        };
        return {frame(7, "4,49,22,0,8,"),
                "T:@IRID",
                frame(8, "16,49,24,0,2,4,17,34,51,68,"),
                "T:@MWSW 1234,3",
                frame(9, "6,32,7,0,5,"),
                "T:@A"};
    }
};

TEST_P(FramingTest, TakesFramesAndLinesWholeInOneRead) {
    EXPECT_EQ(FeedInPieces(GetParam(), MixedStream(), {}), Expected());
}

TEST_P(FramingTest, TakesFramesAndLinesCutAtAnyByte) {
    const Bytes stream = MixedStream();
    // Cutting at 0 or at the full size would leave one piece empty and repeat the single read, so
    // both ends are left out.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        EXPECT_EQ(FeedInPieces(GetParam(), stream, {cut}), Expected()) << "cut at " << cut;
    }
}

TEST_P(FramingTest, TakesFramesAndLinesByteByByte) {
    const Bytes stream = MixedStream();
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < stream.size(); ++i) {
        cuts.push_back(i);
    }
    EXPECT_EQ(FeedInPieces(GetParam(), stream, cuts), Expected());
}

TEST_P(FramingTest, DropsAnOverlongLineUpToItsEnd) {
    // With its two leading characters this line is two bytes over the limit, while the next one is
    // exactly at the limit and must still be taken. The line end does not count towards it.
    const std::string overlong = "@W" + std::string(FrameParser::kMaxLineBytes, 'x') + "\r\n";
    const std::string longest = "@L" + std::string(FrameParser::kMaxLineBytes - 2, 'y');
    const Bytes stream = Join({Text(overlong), Text(longest + "\r\n"), Text("@IRID\r\n")});
    // The limit has to work the same whether the line arrives whole, byte by byte or in pieces
    // that do not match its length.
    for (const std::size_t piece : {stream.size(), std::size_t{1}, std::size_t{100}}) {
        FrameParser parser(GetParam());
        std::vector<InboundItem> items;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            auto taken =
                parser.Feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at)), 0);
            items.insert(items.end(), taken.begin(), taken.end());
        }
        EXPECT_EQ(Describe(items), (std::vector<std::string>{"T:" + longest, "T:@IRID"}))
            << "pieces of " << piece;
        // The dropped count includes the line end, which shows that dropping stops right there and
        // the next line loses nothing.
        EXPECT_EQ(parser.DroppedBytes(), overlong.size());
    }
}

TEST_P(FramingTest, GarbageNeverOverfillsTheBuffer) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    FrameParser parser(GetParam());
    std::int64_t now = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes chunk(random() % 700);
        for (std::uint8_t& b : chunk) {
            // Plenty of the bytes that start lines and frames.
            const std::uint8_t pick[] = {'@', '\r', '\n', 0, 1, 4, 16, 'I'};
            // About a quarter of the bytes come from the list above, so the parser often begins a
            // line or a frame that never completes.
            b = random() % 4 == 0 ? pick[random() % 8] : static_cast<std::uint8_t>(random());
        }
        parser.Feed(chunk, now);
        now += random() % 30;
        ASSERT_LE(parser.Buffered(), FrameParser::kCapacity);
    }
    if (GetParam() == Framing::kRtu) {
        // After a pause the serial line is in step again.
        const Bytes frame = Request(Framing::kRtu, {1, 4, 0x0800, 2});
        // The pause is at least kRtuSilenceMs, so whatever the garbage left in the buffer is
        // discarded before this frame is read.
        const auto items = Describe(parser.Feed(frame, now + FrameParser::kRtuSilenceMs));
        EXPECT_EQ(items, std::vector<std::string>{"M1/0:4,8,0,0,2,"});
    }
}

INSTANTIATE_TEST_SUITE_P(Links, FramingTest, ::testing::Values(Framing::kTcp, Framing::kRtu),
                         [](const ::testing::TestParamInfo<Framing>& testInfo) {
                             return testInfo.param == Framing::kTcp ? "Tcp" : "Rtu";
                         });

TEST(TcpFramingTest, AnAtSignWithZeroProtocolBytesOpensAnMbapHeader) {
    // Transaction 0x4041 starts with '@'; its protocol identifier 0 tells it from a line.
    const Bytes frame = Request(Framing::kTcp, {1, 4, 0x0800, 2, 0x4041});
    FrameParser parser(Framing::kTcp);
    // 16449 is 0x4041 in decimal. Its second byte is the letter 'A', so the first two bytes alone
    // would pass for the start of a line.
    EXPECT_EQ(Describe(parser.Feed(frame, 0)), std::vector<std::string>{"M1/16449:4,8,0,0,2,"});
}

TEST(TcpFramingTest, DropsHeadersThatCannotBeMbapAndFindsTheNextFrame) {
    const Bytes good = Request(Framing::kTcp, {1, 4, 0x0800, 2, 3});
    // No zero bytes: no window of the garbage may pass for a header with protocol 0.
    const Bytes badProtocol = {0x11, 0x11, 0x22, 0x22, 0x33, 0x06,
                               0x01, 0x04, 0x31, 0x16, 0x44, 0x08};
    // The protocol is 0 as it should be, but a length of 0x7FFF is far more than a Modbus frame
    // can have. Waiting for that many bytes would swallow the good frame.
    const Bytes badLength = {0x55, 0x55, 0, 0, 0x7F, 0xFF};
    FrameParser parser(Framing::kTcp);
    EXPECT_EQ(Describe(parser.Feed(Join({badProtocol, badLength, good}), 0)),
              std::vector<std::string>{"M1/3:4,8,0,0,2,"});
    EXPECT_EQ(parser.DroppedBytes(), badProtocol.size() + badLength.size());
}

TEST(RtuFramingTest, AUnitOfAtSignIsAFrameUnlessALetterFollows) {
    // '@' is 64, a valid unit. The function byte 4 after it is no letter, whereas the 'R' in
    // "@RRDT" is.
    const Bytes frame = Request(Framing::kRtu, {'@', 4, 0x0800, 2});
    FrameParser parser(Framing::kRtu);
    EXPECT_EQ(Describe(parser.Feed(Join({frame, Text("@RRDT\r\n")}), 0)),
              (std::vector<std::string>{"M64/0:4,8,0,0,2,", "T:@RRDT"}));
}

TEST(RtuFramingTest, ABadCrcIsReportedAndTheNextFrameStillFound) {
    Bytes bad = Request(Framing::kRtu, {1, 4, 0x3116, 8});
    // The last byte belongs to the CRC, so unit, function and length stay intact and the parser
    // can tell where the next frame begins.
    bad.back() ^= 0x5A;
    const Bytes good = Request(Framing::kRtu, {1, 4, 0x0800, 2});
    FrameParser parser(Framing::kRtu);
    EXPECT_EQ(Describe(parser.Feed(Join({bad, good}), 0)),
              (std::vector<std::string>{"CRC", "M1/0:4,8,0,0,2,"}));
    EXPECT_EQ(parser.Buffered(), 0u);
}

TEST(RtuFramingTest, UnknownFunctionsAreSkippedAndOtherStandardOnesKept) {
    // The final 1 stands directly before the unit 1 of the next frame, and this pair is what looks
    // like function 1.
    const Bytes unknown = {1, 0x2B, 0x0E, 1};
    const Bytes readHolding = Request(Framing::kRtu, {1, 4, 0x0800, 2});
    Bytes function3 = {1, 3, 0x08, 0x00, 0, 2};
    const std::uint16_t crc = modbus::Crc16(function3.data(), function3.size());
    // RTU sends the CRC with its low byte first, unlike the other 16-bit values in the frame.
    function3.push_back(crc & 0xFF);
    function3.push_back(crc >> 8);
    FrameParser parser(Framing::kRtu);
    // Garbage in front of unit 1 looks like a function-1 frame with a bad CRC; that is no
    // frame the tool sent, so it is not reported.
    EXPECT_EQ(Describe(parser.Feed(Join({unknown, function3, readHolding}), 0)),
              (std::vector<std::string>{"M1/0:3,8,0,0,2,", "M1/0:4,8,0,0,2,"}));
}

TEST(RtuFramingTest, SilenceEndsAPartialFrame) {
    const Bytes frame = Request(Framing::kRtu, {1, 4, 0x0800, 2});
    // The whole frame has 8 bytes; the first 5 stop in the middle of the register count.
    const auto head = std::span(frame).first(5);
    const auto tail = std::span(frame).subspan(5);

    FrameParser joined(Framing::kRtu);
    EXPECT_TRUE(joined.Feed(head, 1000).empty());
    // One millisecond short of the limit the two parts still form one frame.
    EXPECT_EQ(joined.Feed(tail, 1000 + FrameParser::kRtuSilenceMs - 1).size(), 1u);

    FrameParser dropped(Framing::kRtu);
    EXPECT_TRUE(dropped.Feed(head, 1000).empty());
    // A gap of exactly the limit already ends the partial frame, so the full frame is sent again
    // and only the 5 old bytes are dropped.
    EXPECT_EQ(Describe(dropped.Feed(frame, 1000 + FrameParser::kRtuSilenceMs)),
              std::vector<std::string>{"M1/0:4,8,0,0,2,"});
    EXPECT_EQ(dropped.DroppedBytes(), head.size());
}

}  // namespace
}  // namespace kavrim::sim
