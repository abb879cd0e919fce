// SPDX-License-Identifier: GPL-3.0-or-later
// Every outcome of the answer checks of both framings, and the property the assembly loop
// relies on: a good answer cut short never fails for good.

#include <gtest/gtest.h>

#include <vector>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

// The unit mismatch cases answer as 0x12, so this must stay a different number.
constexpr std::uint8_t kUnit = 0x11;
constexpr std::uint16_t kTransaction = 7;
// This and the frames below are built at start-up in the order they are written, so it must stay
// above the frames and the table of cases that use it.
const Bytes kRegisters = {0x01, 0x02, 0x03, 0x04};

// The requests the answers below belong to: two registers read at 0x0100, 0x1234 written to
// 0x0200, two registers written at 0x0100.
const Request kRead{kUnit, kReadInputRegisters, 0x0100, 2, kTransaction};
const Request kWriteSingle{kUnit, kWriteSingleRegister, 0x0200, 0x1234, kTransaction};
const Request kWriteMultiple{kUnit, kWriteMultipleRegisters, 0x0100, 2, kTransaction};

// Like the helpers after it, takes the frame by value, so the shared good frames are not changed.
// In an RTU frame the last byte belongs to the CRC, so only the checksum becomes wrong.
Bytes FlipLastByte(Bytes frame) {
    frame.back() ^= 0xFF;
    return frame;
}

// The size must not exceed the frame's, since a larger one would pad it with zeros instead of
// cutting it.
Bytes Cut(Bytes frame, std::size_t size) {
    frame.resize(size);
    return frame;
}

// Uses at(), so an index outside the frame throws instead of writing past its end.
Bytes WithByte(Bytes frame, std::size_t index, std::uint8_t value) {
    frame.at(index) = value;
    return frame;
}

Bytes Extended(Bytes frame) {
    frame.push_back(0x00);
    return frame;
}

// One answer with the request it is checked against and the outcome it must give. The rows serve
// both the parameterized test and the prefix test below.
struct CheckCase {
    const char* name;
    Framing framing;
    Request request;
    Bytes answer;
    AnswerCheck check;
    // 0 means success; any other value is the exception code the detector sent.
    std::uint8_t result = 0;  // with kComplete
    // Stays empty for writes and exceptions, and the check must then report no data.
    Bytes data = {};          // with kComplete and result 0
};

// Nine bytes: unit, function, byte count, four data bytes and two of CRC. Cut to 8 it lacks half
// of its CRC.
const Bytes kRtuRead = RtuFrame(kUnit, ReadAnswerPdu(kRegisters));
// Thirteen bytes: transaction at 0, protocol at 2, length at 4, unit at 6, function at 7, byte
// count at 8, then the data. The cases below change single bytes by these indexes: index 5, for
// example, is the low byte of the length, which is 7 in this frame, so 0x08 makes it wrong.
const Bytes kTcpRead = TcpFrame(kTransaction, kUnit, ReadAnswerPdu(kRegisters));

// Cases made with RtuFrame carry a correct CRC for their altered contents, so they fail for the
// named reason and not for the checksum. An echo of a single write is accepted even with another
// value, 0x9999 for 0x1234, and only its address must match; for a multiple write the register
// count must match as well.
const std::vector<CheckCase> kCheckCases = {
    // RTU
    {"RtuReadComplete", Framing::kRtu, kRead, kRtuRead, AnswerCheck::kComplete, 0, kRegisters},
    {"RtuFourBytesTooShort", Framing::kRtu, kRead, Cut(kRtuRead, 4), AnswerCheck::kTooShort},
    {"RtuUnitMismatch", Framing::kRtu, kRead, RtuFrame(0x12, ReadAnswerPdu(kRegisters)),
     AnswerCheck::kUnitMismatch},
    {"RtuReadShort", Framing::kRtu, kRead, Cut(kRtuRead, 8), AnswerCheck::kWrongLength},
    {"RtuReadLong", Framing::kRtu, kRead, Extended(kRtuRead), AnswerCheck::kWrongLength},
    {"RtuReadByteCountMismatch", Framing::kRtu, kRead,
     RtuFrame(kUnit, {kReadInputRegisters, 0x03, 0x01, 0x02, 0x03, 0x04}),
     AnswerCheck::kCountMismatch},
    {"RtuReadCrcError", Framing::kRtu, kRead, FlipLastByte(kRtuRead), AnswerCheck::kCrcError},
    {"RtuUnexpectedFunction", Framing::kRtu, kRead, RtuFrame(kUnit, {0x03, 0x04, 1, 2, 3, 4}),
     AnswerCheck::kUnexpectedFunction},
    {"RtuExceptionOfAnotherFunction", Framing::kRtu, kRead,
     RtuFrame(kUnit, ExceptionPdu(kWriteSingleRegister, 2)), AnswerCheck::kUnexpectedFunction},
    {"RtuException", Framing::kRtu, kRead, RtuFrame(kUnit, ExceptionPdu(kReadInputRegisters, 2)),
     AnswerCheck::kComplete, 2},
    // A refusal must carry its reason; "exception 0" would read as success.
    {"RtuExceptionWithoutCode", Framing::kRtu, kRead,
     RtuFrame(kUnit, ExceptionPdu(kReadInputRegisters, 0)), AnswerCheck::kUnexpectedFunction},
    {"RtuExceptionCrcError", Framing::kRtu, kRead,
     FlipLastByte(RtuFrame(kUnit, ExceptionPdu(kReadInputRegisters, 2))), AnswerCheck::kCrcError},
    {"RtuWriteSingleEchoOfAnotherValue", Framing::kRtu, kWriteSingle,
     RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, 0x0200, 0x9999)), AnswerCheck::kComplete},
    {"RtuWriteSingleAddressMismatch", Framing::kRtu, kWriteSingle,
     RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, 0x0201, 0x1234)), AnswerCheck::kAddressMismatch},
    {"RtuWriteSingleShort", Framing::kRtu, kWriteSingle,
     Cut(RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, 0x0200, 0x1234)), 7),
     AnswerCheck::kWrongLength},
    {"RtuWriteSingleCrcError", Framing::kRtu, kWriteSingle,
     FlipLastByte(RtuFrame(kUnit, EchoPdu(kWriteSingleRegister, 0x0200, 0x1234))),
     AnswerCheck::kCrcError},
    {"RtuWriteMultipleComplete", Framing::kRtu, kWriteMultiple,
     RtuFrame(kUnit, EchoPdu(kWriteMultipleRegisters, 0x0100, 2)), AnswerCheck::kComplete},
    {"RtuWriteMultipleCountMismatch", Framing::kRtu, kWriteMultiple,
     RtuFrame(kUnit, EchoPdu(kWriteMultipleRegisters, 0x0100, 3)), AnswerCheck::kCountMismatch},
    {"RtuWriteMultipleAddressMismatch", Framing::kRtu, kWriteMultiple,
     RtuFrame(kUnit, EchoPdu(kWriteMultipleRegisters, 0x0101, 2)), AnswerCheck::kAddressMismatch},
    {"RtuWriteMultipleCrcError", Framing::kRtu, kWriteMultiple,
     FlipLastByte(RtuFrame(kUnit, EchoPdu(kWriteMultipleRegisters, 0x0100, 2))),
     AnswerCheck::kCrcError},

    // Modbus TCP
    {"TcpReadComplete", Framing::kTcp, kRead, kTcpRead, AnswerCheck::kComplete, 0, kRegisters},
    {"TcpEightBytesTooShort", Framing::kTcp, kRead, Cut(kTcpRead, 8), AnswerCheck::kTooShort},
    {"TcpTransactionMismatch", Framing::kTcp, kRead,
     TcpFrame(kTransaction - 1, kUnit, ReadAnswerPdu(kRegisters)),
     AnswerCheck::kTransactionMismatch},
    {"TcpProtocolMismatch", Framing::kTcp, kRead, WithByte(kTcpRead, 3, 0x01),
     AnswerCheck::kProtocolMismatch},
    {"TcpUnitMismatch", Framing::kTcp, kRead,
     TcpFrame(kTransaction, 0x12, ReadAnswerPdu(kRegisters)), AnswerCheck::kUnitMismatch},
    {"TcpReadShort", Framing::kTcp, kRead, Cut(kTcpRead, 12), AnswerCheck::kWrongLength},
    {"TcpReadHeaderLengthWrong", Framing::kTcp, kRead, WithByte(kTcpRead, 5, 0x08),
     AnswerCheck::kWrongLength},
    {"TcpReadByteCountMismatch", Framing::kTcp, kRead, WithByte(kTcpRead, 8, 0x03),
     AnswerCheck::kCountMismatch},
    {"TcpUnexpectedFunction", Framing::kTcp, kRead, WithByte(kTcpRead, 7, 0x03),
     AnswerCheck::kUnexpectedFunction},
    {"TcpException", Framing::kTcp, kRead,
     TcpFrame(kTransaction, kUnit, ExceptionPdu(kReadInputRegisters, 2)), AnswerCheck::kComplete,
     2},
    {"TcpExceptionWithoutCode", Framing::kTcp, kWriteSingle,
     TcpFrame(kTransaction, kUnit, ExceptionPdu(kWriteSingleRegister, 0)),
     AnswerCheck::kUnexpectedFunction},
    {"TcpExceptionHeaderLengthWrong", Framing::kTcp, kRead,
     WithByte(TcpFrame(kTransaction, kUnit, ExceptionPdu(kReadInputRegisters, 2)), 5, 0x04),
     AnswerCheck::kWrongLength},
    {"TcpWriteSingleEchoOfAnotherValue", Framing::kTcp, kWriteSingle,
     TcpFrame(kTransaction, kUnit, EchoPdu(kWriteSingleRegister, 0x0200, 0x9999)),
     AnswerCheck::kComplete},
    {"TcpWriteSingleAddressMismatch", Framing::kTcp, kWriteSingle,
     TcpFrame(kTransaction, kUnit, EchoPdu(kWriteSingleRegister, 0x0201, 0x1234)),
     AnswerCheck::kAddressMismatch},
    {"TcpWriteSingleHeaderLengthWrong", Framing::kTcp, kWriteSingle,
     WithByte(TcpFrame(kTransaction, kUnit, EchoPdu(kWriteSingleRegister, 0x0200, 0x1234)), 5,
              0x07),
     AnswerCheck::kWrongLength},
    {"TcpWriteMultipleComplete", Framing::kTcp, kWriteMultiple,
     TcpFrame(kTransaction, kUnit, EchoPdu(kWriteMultipleRegisters, 0x0100, 2)),
     AnswerCheck::kComplete},
    {"TcpWriteMultipleCountMismatch", Framing::kTcp, kWriteMultiple,
     TcpFrame(kTransaction, kUnit, EchoPdu(kWriteMultipleRegisters, 0x0100, 3)),
     AnswerCheck::kCountMismatch},
    {"TcpWriteMultipleAddressMismatch", Framing::kTcp, kWriteMultiple,
     TcpFrame(kTransaction, kUnit, EchoPdu(kWriteMultipleRegisters, 0x0101, 2)),
     AnswerCheck::kAddressMismatch},
};

// Picks the check for the framing, so that both tests can run RTU and TCP rows through the same
// code.
AnswerOutcome Check(Framing framing, const Request& request, const Bytes& answer) {
    return framing == Framing::kTcp ? CheckTcpAnswer(request, answer.data(), answer.size())
                                    : CheckRtuAnswer(request, answer.data(), answer.size());
}

class AnswerCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(AnswerCheckTest, GivesTheOutcome) {
    const CheckCase& c = GetParam();
    const AnswerOutcome outcome = Check(c.framing, c.request, c.answer);

    EXPECT_EQ(outcome.check, c.check);
    // The result and the data position are compared only for complete answers; for the other
    // outcomes the table has no expectation for them.
    if (c.check == AnswerCheck::kComplete) {
        EXPECT_EQ(outcome.result, c.result);
        // Fatal, because the iterators below would otherwise run past the end of the answer.
        ASSERT_LE(outcome.dataOffset + outcome.dataSize, c.answer.size());
        const Bytes data(
            c.answer.begin() + static_cast<long>(outcome.dataOffset),
            c.answer.begin() + static_cast<long>(outcome.dataOffset + outcome.dataSize));
        // For a read these are the register bytes alone: four bytes from offset 3 in an RTU frame,
        // or from offset 9 in a TCP one, without the byte count or the CRC.
        EXPECT_EQ(data, c.data);
    }
}

// Each row of the table becomes a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(BothFramings, AnswerCheckTest, ::testing::ValuesIn(kCheckCases),
                         CaseName());

// The master keeps reading while an answer is too short or of the wrong length, so every
// beginning of a good answer must give one of those two, never an outcome that ends the attempt.
TEST(AnswerCheckPrefixTest, EveryBeginningOfAGoodAnswerAsksForMore) {
    for (const CheckCase& c : kCheckCases) {
        // Only complete answers count as good here, which includes exceptions with a code as well
        // as reads and write echoes.
        if (c.check != AnswerCheck::kComplete) {
            continue;
        }
        // Runs from the empty answer up to one byte short of the whole; the full frame is left out
        // because it is complete and needs no more bytes. At size 0 the vector's data pointer may
        // be null, so the checks must look at the size first.
        for (std::size_t size = 0; size < c.answer.size(); ++size) {
            const AnswerOutcome outcome = Check(c.framing, c.request, Cut(c.answer, size));
            // A header field that has not fully arrived must not be judged yet. If a cut frame
            // gave, say, a CRC error, the master would give up on an answer that was still
            // arriving.
            EXPECT_TRUE(MayGrow(outcome.check)) << c.name << " cut to " << size << " bytes gives 0x"
                                                << std::hex << static_cast<int>(outcome.check);
        }
    }
}

}  // namespace
}  // namespace kavrim::test
