// SPDX-License-Identifier: GPL-3.0-or-later
// The master's last exchange, register or text, and how it ended: what a failed journal read
// reports as the step it failed in. A text command's arguments are never kept.
#include <gtest/gtest.h>

#include "../modbus/ModbusTestFrames.h"
#include "ScriptedTextLink.h"

namespace kavrim::test {
namespace {

using namespace modbus;

constexpr std::uint8_t kUnit = 1;

class LastExchangeTest : public ScriptedTextLinkTest {
  protected:
    std::uint8_t ReadRegisters(std::uint16_t address) {
        return master_.Transact(kUnit, kReadInputRegisters, address, 2, nullptr, nullptr, false);
    }
};

TEST_F(LastExchangeTest, KeepsTheRegisterStepAndItsResult) {
    EXPECT_EQ(master_.LastExchange().kind, ExchangeRecord::Kind::kNone);
    UseLink(Link::kTcp).ReplyWhole(TcpFrame(1, kUnit, ReadAnswerPdu({0, 1, 0, 2})));
    link_->ReplyWhole(TcpFrame(2, kUnit, ExceptionPdu(kReadInputRegisters, 4)));
    link_->Silence();

    const struct {
        std::uint16_t address;
        std::uint8_t result;
    } steps[] = {{0x4000, kResultSuccess}, {0x4004, 4}, {0x7004, kResultNoAnswer}};
    for (const auto& step : steps) {
        EXPECT_EQ(ReadRegisters(step.address), step.result);
        const ExchangeRecord& last = master_.LastExchange();
        EXPECT_EQ(last.kind, ExchangeRecord::Kind::kRegisters);
        EXPECT_EQ(last.function, kReadInputRegisters);
        EXPECT_EQ(last.address, step.address);
        EXPECT_EQ(last.result, step.result);
    }
}

TEST_F(LastExchangeTest, KeepsATextCommandsWordWithoutItsArguments) {
    UseLink(Link::kSerial).Silence();
    std::string answer;
    EXPECT_FALSE(master_.QueryRawLine("@IWPW 12345678", answer));
    ExchangeRecord last = master_.LastExchange();
    EXPECT_EQ(last.kind, ExchangeRecord::Kind::kText);
    EXPECT_EQ(last.command, "@IWPW");
    EXPECT_EQ(last.result, ModbusAsciiMaster::kLineNoAnswer);

    // A register exchange after it forgets the text.
    link_->ReplyWhole(RtuFrame(kUnit, ReadAnswerPdu({0, 1, 0, 2})));
    EXPECT_EQ(ReadRegisters(0x1200), kResultSuccess);
    last = master_.LastExchange();
    EXPECT_EQ(last.kind, ExchangeRecord::Kind::kRegisters);
    EXPECT_EQ(last.command, "");
}

}  // namespace
}  // namespace kavrim::test
