// SPDX-License-Identifier: GPL-3.0-or-later
// Attempts, pauses, purges and result codes of Transact on a scripted detector. Times are
// virtual milliseconds since the first write.

#include <gtest/gtest.h>

#include <vector>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

// Each test queues replies or failures on the scripted link, calls Transact, then checks the
// result together with the write times, reads and purges. Replies are used up in order, one for
// each write that gets through, so the queue describes what successive attempts meet. With retry a
// transaction has up to three attempts. A bad or absent answer costs a 500 ms pause and a purge
// before the next one, while other outcomes end the transaction or move on at once, and the
// virtual clock tells these paths apart.
constexpr std::uint8_t kUnit = 0x11;
const Bytes kRegisters = {0x00, 0x01, 0x00, 0x02};

// The default identifier 1 fits the first transaction of a new master, retries included, since
// they keep the identifier. It has no effect on RTU frames.
Bytes GoodRead(Framing framing, std::uint16_t transaction = 1) {
    return AnswerFrame(framing == Framing::kTcp, transaction, kUnit, ReadAnswerPdu(kRegisters));
}

// Failed writes are listed too, so the size of the result is the number of attempts that tried to
// write.
std::vector<std::int64_t> WriteTimes(const ScriptedConnector& link) {
    std::vector<std::int64_t> times;
    for (const auto& write : link.Writes()) {
        times.push_back(write.atMs);
    }
    return times;
}

class TransactTest : public ScriptedMasterTest {
  protected:
    std::uint8_t Read(bool retry) {
        // Cleared first, so that bytes left from an earlier call cannot pass for this answer.
        answer_ = {};
        return master_.Transact(kUnit, kReadInputRegisters, 0x0100, 2, nullptr, &answer_, retry);
    }
    Bytes AnswerData() const { return Bytes(answer_.data, answer_.data + answer_.size); }

    ModbusMaster::Answer answer_;
};

TEST_F(TransactTest, CrcErrorEndsTheAttemptAndTheRetryFollowsAPauseAndAPurge) {
    Bytes corrupt = GoodRead(Framing::kRtu);
    // The last byte of an RTU frame belongs to the CRC, so unit, function and data stay valid and
    // the checksum alone is wrong.
    corrupt.back() ^= 0x01;
    UseLink(Framing::kRtu).ReplyWhole(corrupt);
    link_->ReplyWhole(GoodRead(Framing::kRtu));

    EXPECT_EQ(Read(true), kResultSuccess);

    EXPECT_EQ(AnswerData(), kRegisters);
    // The bad answer is read 100 ms after the first write; 500 ms later the request goes again.
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 600}));
    EXPECT_EQ(link_->Purges(), 1);
}

// A stop while the detector is silent: the wait it comes in ends, and with it the transaction,
// without the pause, the purge and the attempts that would follow.
TEST_F(TransactTest, AStopEndsTheTransactionInTheWaitItComesIn) {
    ManualResetEvent stop;
    master_.SetWorkerTime(WorkerTime(clock_, &stop));
    // The stop is set inside the write, before the first wait begins. That is why the clock stays
    // at 0 and no purge follows, although retry is on.
    UseLink(Framing::kTcp).OnWrite([&](std::size_t) { stop.Set(); });

    EXPECT_EQ(Read(true), kResultNoAnswer);

    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Purges(), 0);
    EXPECT_EQ(clock_.NowMs(), 0);
}

// The caller gets no separate code for a damaged answer: after the last attempt it looks like
// silence, and the answer stays empty.
TEST_F(TransactTest, CrcErrorWithoutRetryIsNoAnswer) {
    Bytes corrupt = GoodRead(Framing::kRtu);
    corrupt.back() ^= 0x01;
    UseLink(Framing::kRtu).ReplyWhole(corrupt);

    EXPECT_EQ(Read(false), kResultNoAnswer);
    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(answer_.size, 0u);
}

TEST_F(TransactTest, StaleTransactionIdentifierEndsTheAttempt) {
    // The frame is well formed and differs from the expected one in its identifier alone, 0
    // instead of 1. The attempt ends at that read, at 100 ms, and not at the end of the answer
    // time.
    UseLink(Framing::kTcp).ReplyWhole(GoodRead(Framing::kTcp, 0));  // the previous request's
    link_->ReplyWhole(GoodRead(Framing::kTcp, 1));

    EXPECT_EQ(Read(true), kResultSuccess);

    EXPECT_EQ(AnswerData(), kRegisters);
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 600}));
    EXPECT_EQ(link_->Purges(), 1);
}

// An exception is a real answer from the detector, so retry does not apply. The 100 ms are the one
// poll that read it, with no pause added.
TEST_F(TransactTest, ExceptionIsReturnedAtOnceWithoutFurtherAttempts) {
    UseLink(Framing::kRtu).ReplyWhole(RtuFrame(kUnit, ExceptionPdu(kReadInputRegisters, 2)));

    EXPECT_EQ(Read(true), 2);

    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Purges(), 0);
    EXPECT_EQ(clock_.NowMs(), 100);
}

// Success is result 0, so returning an exception code of 0 unchanged would report a refused write
// as done.
TEST_F(TransactTest, ExceptionWithoutCodeIsNoAnswerNotSuccess) {
    UseLink(Framing::kTcp).ReplyWhole(TcpFrame(1, kUnit, ExceptionPdu(kWriteSingleRegister, 0)));

    EXPECT_EQ(master_.Transact(kUnit, kWriteSingleRegister, 0x0100, 7, nullptr, nullptr, false),
              kResultNoAnswer);
}

// Modbus exception 11 means that the gateway got no response from the target device. Each such
// answer is read after 100 ms and followed by the 500 ms pause, which puts the writes at 0, 600
// and 1200. The third attempt succeeds and needs no purge.
TEST_F(TransactTest, GatewayTargetFailedIsRetriedLikeAMissingAnswer) {
    const Bytes gatewayFailed = TcpFrame(1, kUnit, ExceptionPdu(kReadInputRegisters, 11));
    UseLink(Framing::kTcp).ReplyWhole(gatewayFailed);
    link_->ReplyWhole(gatewayFailed);
    link_->ReplyWhole(GoodRead(Framing::kTcp));

    EXPECT_EQ(Read(true), kResultSuccess);
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 600, 1200}));
    EXPECT_EQ(link_->Purges(), 2);
}

// Code 11 itself never reaches the caller here, even when the last attempt ends with it.
TEST_F(TransactTest, GatewayTargetFailedOnEveryAttemptIsNoAnswer) {
    UseLink(Framing::kRtu);
    for (int i = 0; i < 3; ++i) {
        link_->ReplyWhole(RtuFrame(kUnit, ExceptionPdu(kReadInputRegisters, 11)));
    }
    EXPECT_EQ(Read(true), kResultNoAnswer);
    EXPECT_EQ(link_->Writes().size(), 3u);
}

// Expected cost of a detector that never answers, summed over all attempts of one transaction.
struct SilenceCase {
    const char* name;
    Framing framing;
    bool retry;
    std::vector<std::int64_t> writes;
    // Includes the pause after the last attempt: on the serial link the third write at 2200 plus
    // 600 of polling and 500 of pause gives 3300.
    std::int64_t endMs;
    int reads;
};

// Every attempt: one read per poll, each after 100 ms (6 serial, 10 TCP), then 500 ms.
const SilenceCase kSilenceCases[] = {
    {"SerialWithRetry", Framing::kRtu, true, {0, 1100, 2200}, 3300, 18},
    {"SerialWithoutRetry", Framing::kRtu, false, {0}, 1100, 6},
    {"TcpWithRetry", Framing::kTcp, true, {0, 1500, 3000}, 4500, 30},
    {"TcpWithoutRetry", Framing::kTcp, false, {0}, 1500, 10},
};

// WithParamInterface adds just the parameter, because TransactTest already brings in
// ::testing::Test.
class SilentDetectorTest : public TransactTest,
                           public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilentDetectorTest, CostsEveryPollOfEveryAttempt) {
    const SilenceCase& c = GetParam();
    UseLink(c.framing);

    EXPECT_EQ(Read(c.retry), kResultNoAnswer);

    EXPECT_EQ(WriteTimes(*link_), c.writes);
    EXPECT_EQ(clock_.NowMs(), c.endMs);
    EXPECT_EQ(link_->Reads(), c.reads);
    // A purge follows each silent attempt, the last one too, so that nothing is left in the input
    // for the next transaction.
    EXPECT_EQ(link_->Purges(), static_cast<int>(c.writes.size()));
}

INSTANTIATE_TEST_SUITE_P(BothLinks, SilentDetectorTest, ::testing::ValuesIn(kSilenceCases),
                         CaseName());

// On a serial link a failed write ends the transaction despite retry, and the good reply queued
// here is never asked for. TCP treats the same failure as one lost attempt.
TEST_F(TransactTest, SerialWriteFailureIsAnIoFailureAtOnce) {
    UseLink(Framing::kRtu).FailWrites(1);
    link_->ReplyWhole(GoodRead(Framing::kRtu));

    EXPECT_EQ(Read(true), kResultIoFailure);
    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Reads(), 0);
    EXPECT_EQ(clock_.NowMs(), 0);
}

// The failure is reported without the pause, purge and second attempt that a TCP read failure
// leads to.
TEST_F(TransactTest, SerialReadFailureIsAnIoFailureAtOnce) {
    UseLink(Framing::kRtu).FailReads(1);
    link_->ReplyWhole(GoodRead(Framing::kRtu));

    EXPECT_EQ(Read(true), kResultIoFailure);
    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Purges(), 0);
}

TEST_F(TransactTest, TcpWriteFailureGoesToTheNextAttemptWithoutPause) {
    UseLink(Framing::kTcp).FailWrites(1);
    link_->ReplyWhole(GoodRead(Framing::kTcp));  // to the write that gets through

    EXPECT_EQ(Read(true), kResultSuccess);
    // Both writes fall at 0: nothing was sent by the first, so there is no answer to wait for and
    // no input to clear.
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(link_->Purges(), 0);
}

// Three failed writes use up the attempts without any wait by the master, compared with 4500 ms
// for a TCP detector that accepts requests and stays silent.
TEST_F(TransactTest, TcpThatNeverConnectsGivesUpQuickly) {
    UseLink(Framing::kTcp).FailWrites(3);

    EXPECT_EQ(Read(true), kResultNoAnswer);
    EXPECT_EQ(link_->Writes().size(), 3u);
    EXPECT_EQ(clock_.NowMs(), 0);
}

TEST_F(TransactTest, TcpReadFailureEndsTheAttemptWithPauseAndPurge) {
    UseLink(Framing::kTcp).FailReads(1);
    // Two replies are needed because the first write gets through and takes one, though the read
    // at 100 ms fails.
    link_->ReplyWhole(GoodRead(Framing::kTcp));
    link_->ReplyWhole(GoodRead(Framing::kTcp));

    EXPECT_EQ(Read(true), kResultSuccess);
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 600}));
    EXPECT_EQ(link_->Purges(), 1);
}

TEST(TransactWithoutLinkTest, NoConnectorIsNoLink) {
    VirtualClock clock;
    ModbusMaster master{Pacing(clock)};
    const std::uint8_t stale = 0;
    // The size is preset to 5 so that the check below proves Transact empties the answer even when
    // it returns early.
    ModbusMaster::Answer answer{&stale, 5};

    EXPECT_EQ(master.Transact(1, kReadInputRegisters, 0, 1, nullptr, &answer, true), kResultNoLink);
    EXPECT_EQ(answer.size, 0u);
    EXPECT_EQ(clock.NowMs(), 0);
}

TEST_F(TransactTest, UnsupportedFunctionIsRefusedWithoutWriting) {
    UseLink(Framing::kRtu);
    // Functions 4, 6 and 16 are the ones these tests send with success. 0x84 is function 4 with
    // the exception bit set, which must not be taken for a read.
    for (const std::uint8_t function : {0, 1, 3, 5, 15, 0x84, 0xFF}) {
        EXPECT_EQ(master_.Transact(kUnit, function, 0, 1, nullptr, nullptr, true),
                  kResultIllegalFunction)
            << "function " << static_cast<int>(function);
    }
    EXPECT_TRUE(link_->Writes().empty());
}

// The first read finds the zeros in front of the answer, so the frame seems to start with unit 0
// instead of 0x11. A purge before the first write would make one write enough; the two writes show
// that it comes after the failed attempt.
TEST_F(TransactTest, StrayBytesBeforeTheAnswerFailTheAttemptAndThePurgeClearsThem) {
    UseLink(Framing::kRtu).Preload({0x00, 0x00, 0x00});
    link_->ReplyWhole(GoodRead(Framing::kRtu));
    link_->ReplyWhole(GoodRead(Framing::kRtu));

    EXPECT_EQ(Read(true), kResultSuccess);
    EXPECT_EQ(link_->Writes().size(), 2u);
}

}  // namespace
}  // namespace kavrim::test
