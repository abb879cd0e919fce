// SPDX-License-Identifier: GPL-3.0-or-later
// A stop that cuts a transaction after its request went out leaves the detector's answer on its
// way. The next transaction on the link must not take that late answer for its own: it waits
// for it within the answer time the cut transaction had left, drops it, and only then writes.
// Times are virtual milliseconds since the cut request was written.

#include <gtest/gtest.h>

#include <vector>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

constexpr std::uint8_t kUnit = 1;
constexpr std::uint16_t kCutAddress = 0x0100;
constexpr std::uint16_t kNextAddress = 0x0200;
const Bytes kCutRegisters = {0x00, 0x01, 0x00, 0x02};
const Bytes kNextRegisters = {0x00, 0x03, 0x00, 0x04};
// The detector answers every request this long after it.
constexpr std::int64_t kTurnaroundMs = 40;

struct LateAnswerCase {
    const char* name;
    Framing framing;
    PacingMode mode;
    // The next transaction writes once the late answer is in and a read interval has passed
    // without more bytes.
    std::int64_t nextWriteAfterAnswerMs;
    // When the detector stays silent: the end of the cut transaction's answer time.
    std::int64_t nextWriteAfterSilenceMs;
};

const LateAnswerCase kCases[] = {
    // Fixed pacing reads every 100 ms: the answer at 40 is read at 100, silence seen at 200.
    {"SerialFixed", Framing::kRtu, PacingMode::kFixed, 200, 600},
    {"SerialFast", Framing::kRtu, PacingMode::kFast, 140, 600},
    {"TcpFixed", Framing::kTcp, PacingMode::kFixed, 200, 1000},
    {"TcpFast", Framing::kTcp, PacingMode::kFast, 140, 1000},
};

class LateAnswerTest : public ScriptedMasterTest,
                       public ::testing::WithParamInterface<LateAnswerCase> {
  protected:
    void SetUp() override {
        master_.SetWorkerTime(WorkerTime(clock_, &stop_));
        UseLink(GetParam().framing, GetParam().mode);
    }

    bool Tcp() const { return GetParam().framing == Framing::kTcp; }

    // A read whose request goes out and is then cut by a stop, as the window thread stops the
    // worker; the stop is over once the worker has ended.
    void CutRead(bool answered) {
        if (answered) {
            link_->ReplyWhole(AnswerFrame(Tcp(), 1, kUnit, ReadAnswerPdu(kCutRegisters)),
                              kTurnaroundMs);
        } else {
            link_->Silence();
        }
        link_->OnWrite([&](std::size_t) { stop_.Set(); });
        EXPECT_EQ(Read(kCutAddress), kResultNoAnswer);
        EXPECT_EQ(clock_.NowMs(), 0) << "the stop must not wait for the answer";
        link_->OnWrite(nullptr);
        stop_.Reset();
    }

    // The next read: another register pair, answered in turn.
    std::uint8_t NextRead(std::uint16_t transaction) {
        link_->ReplyWhole(AnswerFrame(Tcp(), transaction, kUnit, ReadAnswerPdu(kNextRegisters)),
                          kTurnaroundMs);
        return Read(kNextAddress);
    }

    std::uint8_t Read(std::uint16_t address) {
        answer_ = {};
        return master_.Transact(kUnit, kReadInputRegisters, address, 2, nullptr, &answer_, false);
    }
    Bytes AnswerData() const { return Bytes(answer_.data, answer_.data + answer_.size); }
    std::int64_t LastWriteMs() const { return link_->Writes().back().atMs; }

    ManualResetEvent stop_;
    ModbusMaster::Answer answer_;
};

// The read right after the stop: the late answer (to another register pair, which over RTU would
// pass every check) is dropped, and the read gets its own.
TEST_P(LateAnswerTest, TheNextTransactionDropsTheLateAnswerAndGetsItsOwn) {
    CutRead(true);

    EXPECT_EQ(NextRead(2), kResultSuccess);

    EXPECT_EQ(AnswerData(), kNextRegisters);
    EXPECT_EQ(link_->Writes().size(), 2u);
    EXPECT_EQ(LastWriteMs(), GetParam().nextWriteAfterAnswerMs);
}

TEST_P(LateAnswerTest, ASilentDetectorIsWaitedForOnlyUntilTheCutAnswerTimeEnds) {
    CutRead(false);

    EXPECT_EQ(NextRead(2), kResultSuccess);

    EXPECT_EQ(AnswerData(), kNextRegisters);
    EXPECT_EQ(LastWriteMs(), GetParam().nextWriteAfterSilenceMs);
}

// The next operation comes long after: the late answer waits in the input and is dropped
// without a wait.
TEST_P(LateAnswerTest, AnAnswerThatCameLongAgoIsDroppedWithoutAWait) {
    CutRead(true);
    clock_.Advance(5000);

    EXPECT_EQ(NextRead(2), kResultSuccess);

    EXPECT_EQ(AnswerData(), kNextRegisters);
    EXPECT_EQ(LastWriteMs(), 5000);
}

// A stop while the late answer is awaited: nothing is sent, and the answer stays owed to the
// transaction after.
TEST_P(LateAnswerTest, AStopWhileTheLateAnswerIsAwaitedSendsNothingAndKeepsItOwed) {
    CutRead(true);
    stop_.Set();
    EXPECT_EQ(Read(kNextAddress), kResultNoAnswer);
    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(clock_.NowMs(), 0);
    stop_.Reset();

    EXPECT_EQ(NextRead(3), kResultSuccess);

    EXPECT_EQ(AnswerData(), kNextRegisters);
    EXPECT_EQ(LastWriteMs(), GetParam().nextWriteAfterAnswerMs);
}

// Closing the link forgets what the old connection owed.
TEST_P(LateAnswerTest, ANewLinkOwesNothing) {
    CutRead(false);
    UseLink(GetParam().framing, GetParam().mode);

    EXPECT_EQ(NextRead(2), kResultSuccess);
    EXPECT_EQ(LastWriteMs(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLinksBothPacings, LateAnswerTest, ::testing::ValuesIn(kCases),
                         CaseName());

}  // namespace
}  // namespace kavrim::test
