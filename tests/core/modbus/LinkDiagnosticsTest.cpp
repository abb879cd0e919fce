// SPDX-License-Identifier: GPL-3.0-or-later
// What the link layer shows an observer (the link trace): every block written, and once per
// attempt that received anything the bytes that attempt collected, for Modbus and text alike;
// and what it tells the support log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModbusTestFrames.h"
#include "core/base/Log.h"
#include "core/modbus/LinkObserver.h"
#include "core/sensorproto/ScriptedTextLink.h"

namespace kavrim::test {
namespace {

using namespace modbus;

// One call to the observer, with its direction, framing and bytes. The defaulted comparison lets a
// test match an entry, or a whole list of them, in one expectation.
struct Seen {
    bool sent;
    LinkFraming framing;
    Bytes bytes;
    bool operator==(const Seen&) const = default;
};

class RecordingObserver final : public LinkObserver {
  public:
    void OnSent(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override {
        // The bytes are copied, so an entry doesn't depend on the link's buffer after the call
        // returns.
        seen.push_back({true, framing, Bytes(bytes, bytes + count)});
    }
    void OnReceived(LinkFraming framing, const std::uint8_t* bytes, std::size_t count) override {
        seen.push_back({false, framing, Bytes(bytes, bytes + count)});
    }
    // Both directions go into one list, which keeps the order of sending and receiving for the
    // tests to check.
    std::vector<Seen> seen;
};

class ModbusObserverTest : public ScriptedMasterTest {
  protected:
    // Runs one read of two input registers at 0x3116 from unit 1 and returns the master's result
    // code. The tests script the link before calling it. With retry set, failed attempts are
    // repeated.
    std::uint8_t Read(bool retry) {
        master_.SetObserver(&observer_);
        ModbusMaster::Answer answer;
        return master_.Transact(1, kReadInputRegisters, 0x3116, 2, nullptr, &answer, retry);
    }
    // Kept in the fixture because the master holds its address and the tests read it after Read
    // has returned.
    RecordingObserver observer_;
};

TEST_F(ModbusObserverTest, AnAnswerInPiecesIsSeenWhole) {
    const Bytes answer = RtuFrame(1, ReadAnswerPdu({0, 1, 0, 2}));
    // The nine-byte frame arrives as three bytes and then six. The observer must still get a
    // single received entry holding all nine.
    UseLink(Framing::kRtu)
        .Reply({{10, Bytes(answer.begin(), answer.begin() + 3)},
                {150, Bytes(answer.begin() + 3, answer.end())}});
    ASSERT_EQ(Read(false), kResultSuccess);
    // Fatal because both entries are indexed below.
    ASSERT_EQ(observer_.seen.size(), 2u);
    EXPECT_EQ(observer_.seen[0], (Seen{true, LinkFraming::kRtu,
                                       RtuFrame(1, EchoPdu(kReadInputRegisters, 0x3116, 2))}));
    EXPECT_EQ(observer_.seen[1], (Seen{false, LinkFraming::kRtu, answer}));
}

TEST_F(ModbusObserverTest, EveryAttemptIsSeenAndSilenceShowsNoAnswer) {
    ScriptedConnector& link = UseLink(Framing::kTcp);
    link.Silence();
    link.ReplyWhole({0xDE, 0xAD});  // not an answer
    // The answer to the third attempt has transaction number 1, so that attempt's request must
    // carry the same number for the answer to be accepted.
    link.ReplyWhole(TcpFrame(1, 1, ReadAnswerPdu({0, 1, 0, 2})));
    ASSERT_EQ(Read(true), kResultSuccess);
    std::vector<bool> sent;
    for (const Seen& seen : observer_.seen) {
        sent.push_back(seen.sent);
        EXPECT_EQ(seen.framing, LinkFraming::kTcp);
    }
    // Three attempts give five entries: the silent one adds only a sent block, while the other two
    // add a sent and a received one each.
    EXPECT_EQ(sent, (std::vector<bool>{true, true, false, true, false}));
    // Entry 2 belongs to the second attempt: bytes that are rejected as an answer are still shown.
    EXPECT_EQ(observer_.seen[2].bytes, (Bytes{0xDE, 0xAD}));
}

class RecordingSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override {
        lines.push_back(std::string(LogLevelName(level)) + ": " + std::string(text));
    }
    std::vector<std::string> lines;
};

// A refusal and a silent detector each leave one line at the info level, every failed attempt
// one more at the debug level.
TEST_F(ModbusObserverTest, RefusalsAndSilenceAreLogged) {
    auto sink = std::make_shared<RecordingSink>();
    // The debug level lets both kinds of line through to the sink.
    SetLogSink(sink, LogLevel::kDebug);
    ScriptedConnector& link = UseLink(Framing::kRtu);
    link.ReplyWhole(RtuFrame(1, ExceptionPdu(kReadInputRegisters, 2)));
    // A refusal is a valid answer, so its exception code 2 is returned and, even with retry
    // allowed, no failed attempt is logged.
    EXPECT_EQ(Read(true), 2);
    link.Silence();
    link.Silence();
    EXPECT_EQ(Read(false), kResultNoAnswer);
    // The sink is set for the whole process, so it is taken out before the check to keep later
    // tests from writing to it.
    SetLogSink(nullptr, LogLevel::kError);
    EXPECT_EQ(sink->lines,
              (std::vector<std::string>{
                  "info: Modbus function 4 at 0x3116 (unit 1) failed: the detector refused with "
                  "exception 2 (illegal data address)",
                  "debug: Modbus attempt 1 of 1 got no valid answer (0 bytes)",
                  "info: Modbus function 4 at 0x3116 (unit 1) failed: no valid answer from the "
                  "detector"}));
}

class TextObserverTest : public ScriptedTextLinkTest {};

TEST_F(TextObserverTest, LinesAreSeenWithTheirLineEnds) {
    RecordingObserver observer;
    master_.SetObserver(&observer);
    // The answer is split inside the text, and the master must join "@IA" and "ID 1" before it has
    // a complete line.
    UseLink(Link::kSerial).Reply({{10, BytesOf("@IA")}, {150, BytesOf("ID 1\r\n")}});
    std::string answer;
    ASSERT_EQ(master_.ExchangeLine("@IRID", false, answer), ModbusAsciiMaster::kLineReceived);
    // The caller passes "@IRID" without a line end; the expected entry shows the CR LF that goes
    // out with it, and the answer keeps its own.
    EXPECT_EQ(observer.seen,
              (std::vector<Seen>{{true, LinkFraming::kText, BytesOf("@IRID\r\n")},
                                 {false, LinkFraming::kText, BytesOf("@IAID 1\r\n")}}));
}

}  // namespace
}  // namespace kavrim::test
