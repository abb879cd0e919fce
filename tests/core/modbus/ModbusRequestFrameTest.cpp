// SPDX-License-Identifier: GPL-3.0-or-later
// The exact bytes the master puts on the link for each function in both framings.

#include <gtest/gtest.h>

#include "../CaseName.h"
#include "ModbusTestFrames.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

using namespace modbus;

// Each case gives the arguments of one Transact call and the complete frame expected on the link.
// The link stays silent and retry is off, so the call ends with no answer and leaves exactly one
// recorded write to compare. Two further tests look at single header fields instead: the
// transaction identifier over several attempts and calls, and the unit in the frame as opposed to
// the key handed to the link.
struct RequestCase {
    const char* name;
    Framing framing;
    std::uint8_t unit;
    std::uint8_t function;
    std::uint16_t address;
    // A register count for functions 4 and 16, the value itself for function 6; it goes out high
    // byte first, so 120 becomes 00 78.
    std::uint16_t countOrValue;
    Bytes data;  // function 16 only
    // The whole frame with header or CRC. In the TCP multiple-register write the length field 00
    // 0B is 11: one unit byte plus a 10-byte PDU, made of function, address, count, byte count and
    // four data bytes.
    Bytes expected;
};

// The RTU frames are the published examples of the Modbus serial line documents, CRC included;
// over TCP the first transaction of a master carries identifier 1.
const RequestCase kRequestCases[] = {
    {"RtuReadInputRegisters",
     Framing::kRtu,
     0x01,
     4,
     0x0000,
     1,
     {},
     {0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x31, 0xCA}},
    {"RtuWriteSingleRegister",
     Framing::kRtu,
     0x01,
     6,
     0x0001,
     3,
     {},
     {0x01, 0x06, 0x00, 0x01, 0x00, 0x03, 0x98, 0x0B}},
    {"RtuWriteMultipleRegisters",
     Framing::kRtu,
     0x11,
     16,
     0x0001,
     2,
     {0x00, 0x0A, 0x01, 0x02},
     {0x11, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02, 0xC6, 0xF0}},
    {"TcpReadInputRegisters",
     Framing::kTcp,
     0x01,
     4,
     0x1004,
     120,
     {},
     {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x04, 0x10, 0x04, 0x00, 0x78}},
    {"TcpWriteSingleRegister",
     Framing::kTcp,
     0x01,
     6,
     0x0001,
     0xABCD,
     {},
     {0x00, 0x01, 0x00, 0x00, 0x00, 0x06, 0x01, 0x06, 0x00, 0x01, 0xAB, 0xCD}},
    {"TcpWriteMultipleRegisters",
     Framing::kTcp,
     0x11,
     16,
     0x0001,
     2,
     {0x00, 0x0A, 0x01, 0x02},
     {0x00, 0x01, 0x00, 0x00, 0x00, 0x0B, 0x11, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A,
      0x01, 0x02}},
};

// The fixture base is already a ::testing::Test, so the parameter comes from WithParamInterface.
class RequestFrameTest : public ScriptedMasterTest,
                         public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestFrameTest, WritesTheFrameByteForByte) {
    const RequestCase& c = GetParam();
    UseLink(c.framing).Silence();

    // A null data pointer is passed where the case has no data, as for functions 4 and 6.
    EXPECT_EQ(master_.Transact(c.unit, c.function, c.address, c.countOrValue,
                               c.data.empty() ? nullptr : c.data.data(), nullptr, false),
              kResultNoAnswer);

    // An assertion that stops the test, because the next line indexes the first write.
    ASSERT_EQ(link_->Writes().size(), 1u);
    EXPECT_EQ(link_->Writes()[0].bytes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(EachFunctionAndFraming, RequestFrameTest,
                         ::testing::ValuesIn(kRequestCases), CaseName());

// Reads the first two bytes of a TCP frame, high byte first: 01 02 gives 258. RTU frames have no
// such field, and at() throws on a frame that is too short.
std::uint16_t TransactionIdOf(const Bytes& frame) {
    return static_cast<std::uint16_t>(frame.at(0) << 8 | frame.at(1));
}

// The first call writes three times with identifier 1, the second once with 2. An identifier that
// changed per attempt would give 1, 2, 3, 4, and an answer to an earlier attempt of the same
// transaction would no longer match.
TEST_F(ScriptedMasterTest, TransactionIdentifierCountsTransactionsNotAttempts) {
    UseLink(Framing::kTcp);  // a silent detector: every attempt is written
    EXPECT_EQ(master_.Transact(1, kReadInputRegisters, 0, 1, nullptr, nullptr, true),
              kResultNoAnswer);
    EXPECT_EQ(master_.Transact(1, kReadInputRegisters, 0, 1, nullptr, nullptr, false),
              kResultNoAnswer);

    ASSERT_EQ(link_->Writes().size(), 4u);
    EXPECT_EQ(TransactionIdOf(link_->Writes()[0].bytes), 1);
    EXPECT_EQ(TransactionIdOf(link_->Writes()[1].bytes), 1);
    EXPECT_EQ(TransactionIdOf(link_->Writes()[2].bytes), 1);
    EXPECT_EQ(TransactionIdOf(link_->Writes()[3].bytes), 2);
}

TEST_F(ScriptedMasterTest, UnitGoesIntoTheFrameWhileTheLinkGetsTheEndpointKey) {
    UseLink(Framing::kTcp).ReplyWhole(TcpFrame(1, 17, EchoPdu(kWriteSingleRegister, 5, 9)));

    EXPECT_EQ(master_.Transact(17, kWriteSingleRegister, 5, 9, nullptr, nullptr, false),
              kResultSuccess);

    ASSERT_EQ(link_->Writes().size(), 1u);
    // Byte 6 is the unit, the last byte of the 7-byte MBAP header.
    EXPECT_EQ(link_->Writes()[0].bytes.at(6), 17);
    EXPECT_EQ(link_->Writes()[0].unit, ModbusMaster::kDefaultEndpointKey);
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // reads.
    ASSERT_FALSE(link_->ReadUnits().empty());
    for (const std::uint8_t key : link_->ReadUnits()) {
        EXPECT_EQ(key, ModbusMaster::kDefaultEndpointKey);
    }
}

}  // namespace
}  // namespace kavrim::test
