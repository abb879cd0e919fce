// SPDX-License-Identifier: GPL-3.0-or-later
// Modbus and text exchanges share one link: a stop that cuts either kind after its request went
// out leaves its answer on the way, and the next exchange of either kind must drop that late
// answer instead of reading it in front of its own (the identification after a stopped
// measurement poll once read "<the poll's answer>@IAID 1" and failed the whole operation). The
// link trace shows the dropped answer as what it was.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../CaseName.h"
#include "../modbus/ModbusTestFrames.h"
#include "ScriptedTextLink.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

constexpr std::uint8_t kUnit = 1;
const Bytes kCutRegisters = {0x00, 0x01, 0x00, 0x02};
const Bytes kNextRegisters = {0x00, 0x03, 0x00, 0x04};
constexpr std::int64_t kTurnaroundMs = 40;

enum class Exchange { kRegisterRead, kTextLine };

// The blocks the link trace would show as received, with what it would show them as.
class ReceivedBlocks final : public LinkObserver {
  public:
    void OnSent(LinkFraming, const std::uint8_t*, std::size_t) override {}
    void OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override {
        blocks.emplace_back(framing, Bytes(bytes, bytes + count));
    }
    std::vector<std::pair<LinkFraming, Bytes>> blocks;
};

struct CutCase {
    const char* name;
    Link link;
    Exchange cut;
    Exchange next;
};

const CutCase kCases[] = {
    {"SerialReadThenIdentification", Link::kSerial, Exchange::kRegisterRead, Exchange::kTextLine},
    {"TcpReadThenIdentification", Link::kTcp, Exchange::kRegisterRead, Exchange::kTextLine},
    {"SerialLineThenLine", Link::kSerial, Exchange::kTextLine, Exchange::kTextLine},
    {"TcpLineThenLine", Link::kTcp, Exchange::kTextLine, Exchange::kTextLine},
    {"SerialLineThenRead", Link::kSerial, Exchange::kTextLine, Exchange::kRegisterRead},
    {"TcpLineThenRead", Link::kTcp, Exchange::kTextLine, Exchange::kRegisterRead},
    {"SerialReadThenRead", Link::kSerial, Exchange::kRegisterRead, Exchange::kRegisterRead},
    {"TcpReadThenRead", Link::kTcp, Exchange::kRegisterRead, Exchange::kRegisterRead},
};

class TextLinkLateAnswerTest : public ScriptedTextLinkTest,
                               public ::testing::WithParamInterface<CutCase> {
  protected:
    bool Tcp() const { return GetParam().link == Link::kTcp; }
    LinkFraming FramingOf(Exchange exchange) const {
        if (exchange == Exchange::kTextLine) {
            return LinkFraming::kText;
        }
        return Tcp() ? LinkFraming::kTcp : LinkFraming::kRtu;
    }

    std::uint8_t ReadRegisters(std::uint16_t address, ModbusMaster::Answer& answer) {
        return master_.Transact(kUnit, kReadInputRegisters, address, 2, nullptr, &answer, false);
    }

    ManualResetEvent stop_;
};

TEST_P(TextLinkLateAnswerTest, TheNextExchangeGetsItsOwnAnswer) {
    const CutCase& c = GetParam();
    master_.SetWorkerTime(WorkerTime(clock_, &stop_));
    ReceivedBlocks received;
    master_.SetObserver(&received);
    UseLink(c.link).OnWrite([&](std::size_t) { stop_.Set(); });

    // The cut exchange: its request goes out, the stop comes, its answer follows.
    const Bytes late = c.cut == Exchange::kRegisterRead
                           ? AnswerFrame(Tcp(), 1, kUnit, ReadAnswerPdu(kCutRegisters))
                           : BytesOf("@RADT 5\r\n");
    if (c.cut == Exchange::kRegisterRead) {
        link_->ReplyWhole(late, kTurnaroundMs);
        ModbusMaster::Answer answer;
        EXPECT_EQ(ReadRegisters(0x0100, answer), kResultNoAnswer);
    } else {
        link_->ReplyWhole(late, kTurnaroundMs);
        std::string line;
        EXPECT_EQ(master_.ExchangeLine("@RRDT", false, line), ModbusAsciiMaster::kLineNoAnswer);
    }
    EXPECT_EQ(clock_.NowMs(), 0);
    link_->OnWrite(nullptr);
    stop_.Reset();

    if (c.next == Exchange::kRegisterRead) {
        const std::uint16_t transaction = c.cut == Exchange::kRegisterRead ? 2 : 1;
        link_->ReplyWhole(AnswerFrame(Tcp(), transaction, kUnit, ReadAnswerPdu(kNextRegisters)),
                          kTurnaroundMs);
        ModbusMaster::Answer answer;
        ASSERT_EQ(ReadRegisters(0x0200, answer), kResultSuccess);
        EXPECT_EQ(Bytes(answer.data, answer.data + answer.size), kNextRegisters);
    } else {
        link_->ReplyWhole(BytesOf("@IAID 1\r\n"), kTurnaroundMs);
        std::string value;
        EXPECT_TRUE(master_.QueryText("@IRID", "@IAID", value, false));
        EXPECT_EQ(value, "1");
    }
    EXPECT_EQ(link_->Writes().size(), 2u);
    EXPECT_TRUE(link_->AllRepliesUsed());
    // The trace shows the late answer as what it was, then the next exchange's own.
    ASSERT_EQ(received.blocks.size(), 2u);
    EXPECT_EQ(received.blocks[0].first, FramingOf(c.cut));
    EXPECT_EQ(received.blocks[0].second, late);
    EXPECT_EQ(received.blocks[1].first, FramingOf(c.next));
}

INSTANTIATE_TEST_SUITE_P(BothKindsBothLinks, TextLinkLateAnswerTest, ::testing::ValuesIn(kCases),
                         CaseName());

}  // namespace
}  // namespace kavrim::test
