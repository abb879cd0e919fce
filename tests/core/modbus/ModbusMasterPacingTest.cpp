// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed and fast pacing of the master: an early answer is taken early only with fast pacing; a
// silent detector costs both the same time.

#include <gtest/gtest.h>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

struct PacingCase {
    const char* name;
    Framing framing;
    PacingMode mode;
    std::int64_t answeredAtMs;  // an answer that arrives 30 ms after the request
    std::int64_t silentEndMs;   // no answer, one attempt
};

const PacingCase kPacingCases[] = {
    {"SerialFixed", Framing::kRtu, PacingMode::kFixed, 100, 1100},
    {"SerialFast", Framing::kRtu, PacingMode::kFast, 30, 1100},
    {"TcpFixed", Framing::kTcp, PacingMode::kFixed, 100, 1500},
    {"TcpFast", Framing::kTcp, PacingMode::kFast, 30, 1500},
};

class MasterPacingTest : public ScriptedMasterTest,
                         public ::testing::WithParamInterface<PacingCase> {};

TEST_P(MasterPacingTest, EarlyAnswerIsTakenWhenItIsRead) {
    const PacingCase& c = GetParam();
    UseLink(c.framing, c.mode)
        .ReplyWhole(AnswerFrame(c.framing == Framing::kTcp, 1, 1, ReadAnswerPdu({0, 1})), 30);

    EXPECT_EQ(master_.Transact(1, kReadInputRegisters, 0, 1, nullptr, nullptr, true),
              kResultSuccess);
    EXPECT_EQ(clock_.NowMs(), c.answeredAtMs);
}

TEST_P(MasterPacingTest, SilentDetectorCostsTheSameBudget) {
    const PacingCase& c = GetParam();
    UseLink(c.framing, c.mode);

    EXPECT_EQ(master_.Transact(1, kReadInputRegisters, 0, 1, nullptr, nullptr, false),
              kResultNoAnswer);
    EXPECT_EQ(clock_.NowMs(), c.silentEndMs);
}

// An answer that begins inside the budget but is completed after it is lost with either pacing.
TEST_P(MasterPacingTest, AnswerCompletedAfterTheBudgetIsLost) {
    const PacingCase& c = GetParam();
    const Bytes answer = AnswerFrame(c.framing == Framing::kTcp, 1, 1, ReadAnswerPdu({0, 1}));
    const std::int64_t budget = c.silentEndMs - Pacing::kFailedAttemptPauseMs;
    UseLink(c.framing, c.mode)
        .Reply({{50, Bytes(answer.begin(), answer.begin() + 3)},
                {budget + 50, Bytes(answer.begin() + 3, answer.end())}});

    EXPECT_EQ(master_.Transact(1, kReadInputRegisters, 0, 1, nullptr, nullptr, false),
              kResultNoAnswer);
    EXPECT_EQ(clock_.NowMs(), c.silentEndMs);
}

INSTANTIATE_TEST_SUITE_P(BothModes, MasterPacingTest, ::testing::ValuesIn(kPacingCases),
                         CaseName());

}  // namespace
}  // namespace kavrim::test
