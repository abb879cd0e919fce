// SPDX-License-Identifier: GPL-3.0-or-later
// The link trace's lines: what is masked in which frame, and how a line reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"
#include "core/modbus/ModbusTestFrames.h"
#include "core/sensorproto/TraceFormat.h"

namespace kavrim::test {
namespace {

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes Frame(LinkFraming framing, std::uint8_t unit, const Bytes& pdu) {
    return framing == LinkFraming::kTcp ? TcpFrame(7, unit, pdu) : RtuFrame(unit, pdu);
}

// Sized up front, as the frame helpers are (GCC 12 at -O3 warns on inserts behind short
// brace-initialised vectors).
Bytes WritePdu(std::uint16_t address, const Bytes& data) {
    Bytes pdu(6 + data.size());
    pdu[0] = modbus::kWriteMultipleRegisters;
    pdu[1] = static_cast<std::uint8_t>(address >> 8);
    pdu[2] = static_cast<std::uint8_t>(address & 0xFF);
    pdu[4] = static_cast<std::uint8_t>(data.size() / 2);
    pdu[5] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), pdu.begin() + 6);
    return pdu;
}

Bytes ReadRequestPdu(std::uint16_t address, std::uint16_t count) {
    return EchoPdu(modbus::kReadInputRegisters, address, count);
}

// The positions of `frame` that the trace shows as '*'.
std::vector<std::size_t> MaskedAt(LinkFraming framing, bool sent, const Bytes& request,
                                  const Bytes& frame) {
    const Bytes masked =
        MaskedForTrace(framing, sent, TracedRequestOf(framing, request.data(), request.size()),
                       frame.data(), frame.size());
    EXPECT_EQ(masked.size(), frame.size());
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < masked.size() && i < frame.size(); ++i) {
        if (masked[i] != frame[i]) {
            EXPECT_EQ(masked[i], '*');
            at.push_back(i);
        }
    }
    return at;
}

std::vector<std::size_t> Range(std::size_t from, std::size_t count) {
    std::vector<std::size_t> range;
    for (std::size_t i = 0; i < count; ++i) {
        range.push_back(from + i);
    }
    return range;
}

class TraceMasking : public ::testing::TestWithParam<LinkFraming> {
  protected:
    LinkFraming Framing() const { return GetParam(); }
    // Where the data of a write request and of a read answer start in the frame.
    std::size_t WriteData() const { return Framing() == LinkFraming::kTcp ? 13 : 7; }
    std::size_t AnswerData() const { return Framing() == LinkFraming::kTcp ? 9 : 3; }
};

TEST_P(TraceMasking, HidesThePasswordOfAnAccessWrite) {
    const Bytes write = Frame(
        Framing(), 1, WritePdu(detector::kAccess, {0, 1, 'P', 'a', '5', '5', 'w', 'o', 'r', 'd'}));
    EXPECT_EQ(MaskedAt(Framing(), true, write, write), Range(WriteData() + 2, 8));
}

TEST_P(TraceMasking, HidesThePasswordsAndKeysOfTheParameterBlocks) {
    // Read answers: what is secret depends on the block the request asked for.
    const Bytes communication(232, 'c');
    const Bytes readCommunication =
        Frame(Framing(), 1, ReadRequestPdu(detector::kCommunicationBlock, 116));
    std::vector<std::size_t> passwords = Range(AnswerData() + 60, 32);
    const std::vector<std::size_t> mqtt = Range(AnswerData() + 144, 32);
    passwords.insert(passwords.end(), mqtt.begin(), mqtt.end());
    EXPECT_EQ(MaskedAt(Framing(), false, readCommunication,
                       Frame(Framing(), 1, ReadAnswerPdu(communication))),
              passwords);

    // Writes carry them in their own frame.
    const Bytes lorawan(64, 'k');
    const Bytes writeLorawan = Frame(Framing(), 1, WritePdu(detector::kLoRaWanBlock, lorawan));
    EXPECT_EQ(MaskedAt(Framing(), true, writeLorawan, writeLorawan), Range(WriteData() + 24, 32));
}

TEST_P(TraceMasking, LeavesEverythingElseAsItIs) {
    const Bytes common(68, 'x');
    const Bytes readCommon = Frame(Framing(), 1, ReadRequestPdu(detector::kCommonBlock, 34));
    EXPECT_TRUE(
        MaskedAt(Framing(), false, readCommon, Frame(Framing(), 1, ReadAnswerPdu(common))).empty());
    // An exception answer to a read of a secret block, and a short answer.
    const Bytes readCommunication =
        Frame(Framing(), 1, ReadRequestPdu(detector::kCommunicationBlock, 116));
    EXPECT_TRUE(
        MaskedAt(Framing(), false, readCommunication, Frame(Framing(), 1, {0x84, 2})).empty());
    const Bytes shortAnswer = Frame(Framing(), 1, ReadAnswerPdu(Bytes(10, 'c')));
    EXPECT_TRUE(MaskedAt(Framing(), false, readCommunication, shortAnswer).empty());
    // A frame too short to name a request.
    EXPECT_FALSE(TracedRequestOf(Framing(), shortAnswer.data(), 3).has_value());
}

INSTANTIATE_TEST_SUITE_P(Framings, TraceMasking,
                         ::testing::Values(LinkFraming::kRtu, LinkFraming::kTcp),
                         [](const auto& framing) {
                             return framing.param == LinkFraming::kRtu ? "Rtu" : "Tcp";
                         });

TEST(TraceText, MasksAccessCodesOfSentLinesOnly) {
    const Bytes sent = Text("@WCAV 1234,1\r\n");
    EXPECT_EQ(MaskedForTrace(LinkFraming::kText, true, std::nullopt, sent.data(), sent.size()),
              Text("@WCAV ***,1\r\n"));
    const Bytes answer = Text("@RAAV 1\r\n");
    EXPECT_EQ(MaskedForTrace(LinkFraming::kText, false, std::nullopt, answer.data(), answer.size()),
              answer);
}

TEST(TraceText, ReadsAsHexAndText) {
    const std::timespec when{1718000000, 250000000};
    const std::string stamp = FormatTraceLine(when, true, LinkFraming::kText, {}).substr(0, 23);
    EXPECT_EQ(FormatTraceLine(when, true, LinkFraming::kRtu, {0x01, 0x04, 0x31, 0x16}),
              stamp + " -> RTU  01 04 31 16  |..1.|");
    EXPECT_EQ(FormatTraceLine(when, false, LinkFraming::kTcp, {0x00}), stamp + " <- TCP  00  |.|");
    // Windows-1251 letters read as letters; the line end and other control bytes as dots.
    EXPECT_EQ(FormatTraceLine(when, false, LinkFraming::kText, {'@', 0xC0, 0xE1, 0xB8, '\r', '\n'}),
              stamp + " <- text 40 C0 E1 B8 0D 0A  |@Абё..|");
    EXPECT_EQ(stamp.substr(19), ".250");
}

}  // namespace
}  // namespace kavrim::test
