// SPDX-License-Identifier: GPL-3.0-or-later
// Answers that reach the master in pieces: whole, in two halves and one byte at a time, in both
// framings, for every function and for exception answers.

#include <gtest/gtest.h>

#include <vector>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

// These tests script when each piece of one answer reaches the link, run a single Transact on a
// virtual clock, and compare the result code, the returned bytes and the number of reads. The
// parameterised part takes an answer PDU from the case table, frames it for RTU or TCP, cuts it
// with Pieces and hands the pieces to Run, which builds a new master and link for every call. No
// attempt is repeated, so a frame that is not joined within its own answer time shows up as a
// wrong result.
constexpr std::uint8_t kUnit = 0x11;

// The RTU frame has 9 bytes: unit, function, byte count, four data bytes and the CRC. The cut
// after 4 leaves the first piece with a single data byte, so the master has to keep it across an
// empty read instead of judging the frame by what is there.
TEST_F(ScriptedMasterTest, ReadAnswerInTwoPiecesIsJoinedAcrossReads) {
    const Bytes answer = RtuFrame(kUnit, ReadAnswerPdu({0x00, 0x2A, 0x01, 0x00}));
    UseLink(Framing::kRtu)
        .Reply({{50, Bytes(answer.begin(), answer.begin() + 4)},
                {250, Bytes(answer.begin() + 4, answer.end())}});

    ModbusMaster::Answer data;
    EXPECT_EQ(master_.Transact(kUnit, kReadInputRegisters, 0x0100, 2, nullptr, &data, false),
              kResultSuccess);

    EXPECT_EQ(Bytes(data.data, data.data + data.size), Bytes({0x00, 0x2A, 0x01, 0x00}));
    EXPECT_EQ(link_->Reads(), 3);  // at 100 ms the first piece, at 200 nothing, at 300 the rest
    EXPECT_EQ(link_->Writes().size(), 1u);
}

// One request and the answer it gets. The PDU carries neither unit nor CRC nor MBAP header; Frame
// adds those for the case's framing.
struct AnswerCase {
    const char* name;
    Framing framing;
    std::uint8_t function;
    // The register count for functions 4 and 16, the value to write for function 6.
    std::uint16_t countOrValue;
    Bytes pdu;  // the detector's answer
    // 0 for success, otherwise the exception code of the answer, which Transact returns unchanged:
    // code 3 in the PDU gives result 3.
    std::uint8_t result;
    // Register bytes without the byte count in front; empty for writes and exceptions.
    Bytes data;
};

const Bytes kRegisters = {0x12, 0x34, 0x56, 0x78};
constexpr std::uint16_t kAddress = 0x0100;
// Four bytes for the two registers of the multiple-register write. Run passes the pointer for
// every function.
const Bytes kWriteData = {0xAA, 0xBB, 0xCC, 0xDD};

// The echo PDUs repeat kAddress because Run sends each request to that address. The table copies
// kRegisters while it is built, so that constant has to stay defined above it.
const std::vector<AnswerCase> kAnswerCases = {
    {"RtuRead", Framing::kRtu, kReadInputRegisters, 2, ReadAnswerPdu(kRegisters), 0, kRegisters},
    // The echoed value of a single-register write is not compared.
    {"RtuWriteSingle",
     Framing::kRtu,
     kWriteSingleRegister,
     0x1234,
     EchoPdu(kWriteSingleRegister, kAddress, 0x4321),
     0,
     {}},
    {"RtuWriteMultiple",
     Framing::kRtu,
     kWriteMultipleRegisters,
     2,
     EchoPdu(kWriteMultipleRegisters, kAddress, 2),
     0,
     {}},
    {"RtuException",
     Framing::kRtu,
     kReadInputRegisters,
     2,
     ExceptionPdu(kReadInputRegisters, 3),
     3,
     {}},
    {"RtuWriteException",
     Framing::kRtu,
     kWriteMultipleRegisters,
     2,
     ExceptionPdu(kWriteMultipleRegisters, 4),
     4,
     {}},
    {"TcpRead", Framing::kTcp, kReadInputRegisters, 2, ReadAnswerPdu(kRegisters), 0, kRegisters},
    {"TcpWriteSingle",
     Framing::kTcp,
     kWriteSingleRegister,
     0x1234,
     EchoPdu(kWriteSingleRegister, kAddress, 0x4321),
     0,
     {}},
    {"TcpWriteMultiple",
     Framing::kTcp,
     kWriteMultipleRegisters,
     2,
     EchoPdu(kWriteMultipleRegisters, kAddress, 2),
     0,
     {}},
    {"TcpException",
     Framing::kTcp,
     kReadInputRegisters,
     2,
     ExceptionPdu(kReadInputRegisters, 3),
     3,
     {}},
    {"TcpWriteException",
     Framing::kTcp,
     kWriteSingleRegister,
     7,
     ExceptionPdu(kWriteSingleRegister, 4),
     4,
     {}},
};

enum class Split { kWhole, kHalves, kBytes };

// Joining the returned pieces in order gives the frame back. The pieces are copies and do not
// depend on the frame's lifetime.
std::vector<Bytes> Pieces(const Bytes& frame, Split split) {
    switch (split) {
        case Split::kWhole:
            return {frame};
        case Split::kHalves: {
            // An odd length leaves the extra byte in the second half: 9 bytes become 4 and 5.
            const auto middle = frame.begin() + static_cast<long>(frame.size() / 2);
            return {Bytes(frame.begin(), middle), Bytes(middle, frame.end())};
        }
        case Split::kBytes:
            break;
    }
    std::vector<Bytes> pieces;
    for (const std::uint8_t byte : frame) {
        pieces.push_back({byte});
    }
    return pieces;
}

class AnswerAssemblyTest : public ::testing::TestWithParam<AnswerCase> {
  protected:
    // Holds a copy of the answer bytes, since ModbusMaster::Answer is just a pointer and a size
    // and the master is gone once Run returns.
    struct Outcome {
        std::uint8_t result;
        Bytes data;
        int reads;
    };

    // One transaction whose answer arrives as `pieces`, each `spacingMs` after the one before.
    Outcome Run(const std::vector<Bytes>& pieces, std::int64_t spacingMs, PacingMode mode) {
        const AnswerCase& c = GetParam();
        VirtualClock clock;
        ModbusMaster master{Pacing(clock, mode)};
        auto owned = std::make_unique<ScriptedConnector>(clock, c.framing == Framing::kRtu);
        // The reference is taken before the move, which leaves `owned` null. It stays usable
        // because the master owns the connector until the end of Run.
        ScriptedConnector& link = *owned;
        master.Attach(std::move(owned));

        std::vector<ScriptedConnector::Piece> script;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Starting at 10 ms keeps arrivals off the polling times. With pieces 100 ms apart
            // they come at 10 and 110, and fixed pacing reads them at 100 and 200.
            script.push_back({10 + static_cast<std::int64_t>(i) * spacingMs, pieces[i]});
        }
        link.Reply(script);

        ModbusMaster::Answer answer;
        const std::uint8_t result = master.Transact(kUnit, c.function, kAddress, c.countOrValue,
                                                    kWriteData.data(), &answer, false);
        return {result, Bytes(answer.data, answer.data + answer.size), link.Reads()};
    }

    // Transaction 1 matches because each Run starts a new master, whose first transaction has that
    // identifier. RTU ignores it.
    Bytes Frame() const {
        const AnswerCase& c = GetParam();
        return AnswerFrame(c.framing == Framing::kTcp, 1, kUnit, c.pdu);
    }
};

// Single bytes are left out here: at one byte per read, the 9-byte RTU read answer would need more
// than the 6 polls of a serial attempt, and the 13-byte TCP one more than 10.
TEST_P(AnswerAssemblyTest, FixedPacingJoinsPiecesOneReadIntervalApart) {
    for (const Split split : {Split::kWhole, Split::kHalves}) {
        const std::vector<Bytes> pieces = Pieces(Frame(), split);
        const Outcome outcome = Run(pieces, Pacing::kReadIntervalMs, PacingMode::kFixed);
        EXPECT_EQ(outcome.result, GetParam().result) << "split " << static_cast<int>(split);
        EXPECT_EQ(outcome.data, GetParam().data) << "split " << static_cast<int>(split);
        EXPECT_EQ(outcome.reads, static_cast<int>(pieces.size()));
    }
}

// Fast pacing reads each piece as it arrives, so a frame fed byte by byte goes through the
// checks once per byte.
TEST_P(AnswerAssemblyTest, FastPacingJoinsPiecesOfAnySize) {
    for (const Split split : {Split::kWhole, Split::kHalves, Split::kBytes}) {
        const std::vector<Bytes> pieces = Pieces(Frame(), split);
        // At 20 ms apart, the last byte of the longest frame, 13 bytes over TCP, arrives at 10 +
        // 12 * 20 = 250 ms, well inside the answer time of either link.
        const Outcome outcome = Run(pieces, 20, PacingMode::kFast);
        EXPECT_EQ(outcome.result, GetParam().result) << "split " << static_cast<int>(split);
        EXPECT_EQ(outcome.data, GetParam().data) << "split " << static_cast<int>(split);
        // One read per piece also shows that the master stops reading as soon as the frame is
        // complete.
        EXPECT_EQ(outcome.reads, static_cast<int>(pieces.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFunction, AnswerAssemblyTest, ::testing::ValuesIn(kAnswerCases),
                         CaseName());

}  // namespace
}  // namespace kavrim::test
