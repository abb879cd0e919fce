// SPDX-License-Identifier: GPL-3.0-or-later
// ExchangeLine: one request line out, one answer line back, with the attempts, pauses and result
// codes of the text link. Times are virtual milliseconds since the first write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CaseName.h"
#include "ScriptedTextLink.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

// Drives ExchangeLine over a scripted link and a virtual clock, so pauses can be checked to the
// millisecond without real waiting. A typical test sets up the link with UseLink, queues replies
// or failures, calls Exchange, and then compares the result code, the answer text, the recorded
// writes, reads and purges, and the clock. The script has to be in place before Exchange, which
// consumes it as it runs. WriteTimes reduces the recorded writes to their times, so one vector
// comparison checks both how many attempts were made and when.
std::vector<std::int64_t> WriteTimes(const ScriptedConnector& link) {
    std::vector<std::int64_t> times;
    for (const auto& write : link.Writes()) {
        times.push_back(write.atMs);
    }
    return times;
}

class TextExchangeTest : public ScriptedTextLinkTest {
  protected:
    std::uint8_t Exchange(bool retry, std::string_view request = "@RRDT") {
        return master_.ExchangeLine(request, retry, answer_);
    }

    std::string answer_;
};

TEST_F(TextExchangeTest, RequestGoesOutWithCrLf) {
    UseLink(Link::kSerial);
    AnswerLine("@RADT 1");

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineReceived);

    ASSERT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Writes()[0].bytes, BytesOf("@RRDT\r\n"));
    EXPECT_EQ(link_->Writes()[0].unit, ModbusMaster::kDefaultEndpointKey);
    EXPECT_EQ(answer_, "@RADT 1");
}

TEST_F(TextExchangeTest, AnswerInSeveralPiecesIsJoined) {
    // Reads fall at 100, 200 and 300 ms, so the pieces due at 10, 150 and 250 ms are each fetched
    // by a separate read, and the third brings the line end.
    UseLink(Link::kSerial)
        .Reply({{10, BytesOf("@RA")}, {150, BytesOf("DT 12")}, {250, BytesOf(".5\r\n")}});

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineReceived);
    EXPECT_EQ(answer_, "@RADT 12.5");
    EXPECT_EQ(link_->Reads(), 3);
}

TEST_F(TextExchangeTest, CrLfAloneIsNoLineAndPollingGoesOn) {
    UseLink(Link::kSerial).ReplyWhole(BytesOf("\r\n"));
    answer_ = "untouched";

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineNoAnswer);
    EXPECT_EQ(link_->Reads(), ModbusMaster::kSerialAnswerPolls);
    EXPECT_EQ(answer_, "untouched");
}

TEST_F(TextExchangeTest, LineAfterALoneCrLfInTheSameAttemptCarriesIt) {
    UseLink(Link::kSerial).Reply({{10, BytesOf("\r\n")}, {250, BytesOf("@RADT 1\r\n")}});

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineReceived);
    // Only the closing CR LF is removed: the two bytes read at 100 ms stay in the buffer, in front
    // of the line completed at 300 ms.
    EXPECT_EQ(answer_, "\r\n@RADT 1");
}

TEST_F(TextExchangeTest, BytesBeforeTheRequestArePartOfTheAnswer) {
    // No earlier exchange was cut on this link, so nothing is dropped ahead of the request;
    // telling such leftovers from the answer is left to the prefix check of the queries.
    UseLink(Link::kSerial).Preload(BytesOf("stale"));
    AnswerLine("@RADT 1");

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineReceived);
    EXPECT_EQ(answer_, "stale@RADT 1");
}

struct LengthCase {
    const char* name;
    std::size_t characters;
    std::uint8_t result;
    std::size_t writes;
};

// At most 256 bytes are held in an attempt, CR LF included.
const LengthCase kLengthCases[] = {
    {"Chars254AreALine", 254, ModbusAsciiMaster::kLineReceived, 1},
    {"Chars255AreNeverALine", 255, ModbusAsciiMaster::kLineNoAnswer, 3},
    {"Chars300AreNeverALine", 300, ModbusAsciiMaster::kLineNoAnswer, 3},
};

class LineLengthTest : public TextExchangeTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(LineLengthTest, LongestLineIs254Characters) {
    const LengthCase& c = GetParam();
    UseLink(Link::kSerial);
    const std::string line(c.characters, 'v');
    // One answer is queued for each possible attempt, so the longer lines fail on their length
    // every time and not because later attempts meet silence. With CR LF, 254 characters make
    // exactly 256 bytes, while 255 make 257, one too many.
    for (int attempt = 0; attempt < ModbusMaster::kRetryAttempts; ++attempt) {
        AnswerLine(line);
    }

    EXPECT_EQ(Exchange(true), c.result);
    EXPECT_EQ(link_->Writes().size(), c.writes);
    if (c.result == ModbusAsciiMaster::kLineReceived) {
        EXPECT_EQ(answer_, line);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LineLengthTest, ::testing::ValuesIn(kLengthCases), CaseName());

struct SilenceCase {
    const char* name;
    Link link;
    bool retry;
    std::vector<std::int64_t> writes;
    // The last write plus one whole attempt: for serial with retry, 2200 + 6 * 100 + 500 = 3300.
    std::int64_t endMs;
};

// Each attempt: 6 (serial) or 10 (TCP) reads 100 ms apart, then 500 ms and a purge, also after
// the last attempt.
const SilenceCase kSilenceCases[] = {
    {"SerialWithRetry", Link::kSerial, true, {0, 1100, 2200}, 3300},
    {"SerialWithoutRetry", Link::kSerial, false, {0}, 1100},
    {"TcpWithRetry", Link::kTcp, true, {0, 1500, 3000}, 4500},
    {"TcpWithoutRetry", Link::kTcp, false, {0}, 1500},
};

class SilentSensorTest : public TextExchangeTest,
                         public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilentSensorTest, EveryAttemptIsPausedAndPurged) {
    const SilenceCase& c = GetParam();
    UseLink(c.link);

    EXPECT_EQ(Exchange(c.retry), ModbusAsciiMaster::kLineNoAnswer);

    EXPECT_EQ(WriteTimes(*link_), c.writes);
    EXPECT_EQ(clock_.NowMs(), c.endMs);
    EXPECT_EQ(link_->Purges(), static_cast<int>(c.writes.size()));
}

INSTANTIATE_TEST_SUITE_P(BothLinks, SilentSensorTest, ::testing::ValuesIn(kSilenceCases),
                         CaseName());

// The worker asked to stop as the request goes out: the wait for the answer ends at once, and no
// further attempt is made, whatever the retry flag, so that the window thread is not held up.
TEST_P(SilentSensorTest, AStopEndsTheExchangeAtOnce) {
    const SilenceCase& c = GetParam();
    ManualResetEvent stop;
    // The waits of the exchange watch this event. The write callback sets it before the first
    // poll, so the clock stays at 0.
    master_.SetWorkerTime(WorkerTime(clock_, &stop));
    UseLink(c.link).OnWrite([&](std::size_t) { stop.Set(); });

    EXPECT_EQ(Exchange(c.retry), ModbusAsciiMaster::kLineNoAnswer);

    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(clock_.NowMs(), 0);
    EXPECT_EQ(link_->Purges(), 0);
}

TEST_F(TextExchangeTest, NoLinkSendsNothing) {
    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineNoLink);
    EXPECT_EQ(clock_.NowMs(), 0);
}

TEST_F(TextExchangeTest, SerialWriteFailureEndsAtOnce) {
    UseLink(Link::kSerial).FailWrites(1);

    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineIoFailure);
    EXPECT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(clock_.NowMs(), 0);
}

TEST_F(TextExchangeTest, SerialReadFailureEndsAtOnce) {
    UseLink(Link::kSerial).FailReads(1);
    AnswerLine("@RADT 1");

    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineIoFailure);
    EXPECT_EQ(link_->Writes().size(), 1u);
    // A serial failure leaves by another way than silence does: no pause, no purge and no further
    // attempt, although retry is on.
    EXPECT_EQ(link_->Purges(), 0);
}

TEST_F(TextExchangeTest, TcpWriteFailureGoesToTheNextAttemptAtOnce) {
    UseLink(Link::kTcp).FailWrites(2);
    // One queued answer is enough: the two failed writes do not use up a reply, so it is still
    // there for the third.
    AnswerLine("@RADT 1");

    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineReceived);
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 0, 0}));
    EXPECT_EQ(link_->Purges(), 0);
}

TEST_F(TextExchangeTest, TcpReadFailureEndsTheAttemptWithPauseAndPurge) {
    UseLink(Link::kTcp).FailReads(1);
    AnswerLine("@RADT 1");
    AnswerLine("@RADT 2");

    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineReceived);
    EXPECT_EQ(answer_, "@RADT 2");
    // The first read fails at 100 ms and the 500 ms pause follows, so the second write comes at
    // 600 ms. The purge drops the first answer.
    EXPECT_EQ(WriteTimes(*link_), (std::vector<std::int64_t>{0, 600}));
    EXPECT_EQ(link_->Purges(), 1);
}

TEST_F(TextExchangeTest, FastPacingTakesAnEarlyLineEarly) {
    UseLink(Link::kSerial, PacingMode::kFast).ReplyWhole(BytesOf("@RADT 1\r\n"), 20);

    EXPECT_EQ(Exchange(true), ModbusAsciiMaster::kLineReceived);
    // Normal pacing would take this line only at its first read, at 100 ms.
    EXPECT_EQ(clock_.NowMs(), 20);
}

TEST_F(TextExchangeTest, FastPacingJoinsALineFedByteByByte) {
    std::vector<ScriptedConnector::Piece> pieces;
    const std::string line = "@RADT 12.5\r\n";
    for (std::size_t i = 0; i < line.size(); ++i) {
        pieces.push_back({10 + static_cast<std::int64_t>(i) * 20, BytesOf(line.substr(i, 1))});
    }
    UseLink(Link::kTcp, PacingMode::kFast).Reply(pieces);

    EXPECT_EQ(Exchange(false), ModbusAsciiMaster::kLineReceived);
    EXPECT_EQ(answer_, "@RADT 12.5");
    // Each of the 12 bytes costs one read, more than the 10 reads of a normally paced TCP attempt,
    // so that count does not end a fast wait. The last byte is due at 10 + 11 * 20 = 230 ms.
    EXPECT_EQ(link_->Reads(), static_cast<int>(line.size()));
}

}  // namespace
}  // namespace kavrim::test
