// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/ModbusPdu.h"

namespace kavrim::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct PduCase {
    // Becomes part of the gtest name, so it must be unique in the table and use only characters
    // allowed there.
    const char* name;
    Bytes request;
    Bytes answer;
};

class ModbusPduTest : public ::testing::TestWithParam<PduCase> {
  protected:
    void SetUp() override {
        bank.SetRegisters(0x2000, std::vector<std::uint16_t>{0x0102, 0x0304, 0x0506});
        ASSERT_TRUE(bank.AllowWrites(0x2000));
        // This block ends at the last 16-bit address: 0xFFFF alone is readable, but two registers
        // from there would run past the address space.
        bank.SetRegisters(0xFFFE, std::vector<std::uint16_t>{7, 8});
        bank.SetRegisters(0x3000, std::vector<std::uint16_t>{9});  // read only
    }
    RegisterBank bank;
};

TEST_P(ModbusPduTest, AnswersLikeAModbusServer) {
    const PduCase& c = GetParam();
    const PduAnswer answer = RunPdu(bank, ParsePdu(c.request));
    EXPECT_EQ(answer.pdu, c.answer);
    // An exception answer is the function code with its high bit set, then the code that the
    // result must repeat: {0x84, 2} expects result 2.
    const bool exception = !c.answer.empty() && (c.answer[0] & 0x80) != 0;
    EXPECT_EQ(answer.result, exception ? c.answer[1] : 0);
}

// Code 1 refuses the function, 2 the address, 3 a malformed request. ReadCount126 expects 3
// although the block has three registers, so the count is judged before the address. An empty
// request counts as function 0, hence 0x80.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModbusPduTest,
    ::testing::Values(
        PduCase{"Read", {4, 0x20, 0x01, 0, 2}, {4, 4, 0x03, 0x04, 0x05, 0x06}},
        PduCase{"ReadLastRegister", {4, 0xFF, 0xFF, 0, 1}, {4, 2, 0, 8}},
        PduCase{"ReadUnmapped", {4, 0x50, 0x00, 0, 1}, {0x84, 2}},
        PduCase{"ReadPastTheBlock", {4, 0x20, 0x02, 0, 2}, {0x84, 2}},
        PduCase{"ReadPastTheAddressSpace", {4, 0xFF, 0xFF, 0, 2}, {0x84, 2}},
        PduCase{"ReadCountZero", {4, 0x20, 0x00, 0, 0}, {0x84, 3}},
        PduCase{"ReadCount126", {4, 0x20, 0x00, 0, 126}, {0x84, 3}},
        PduCase{"ReadTooShort", {4, 0x20, 0x00, 0}, {0x84, 3}},
        PduCase{"ReadTrailingByte", {4, 0x20, 0x00, 0, 1, 0}, {0x84, 3}},
        PduCase{"WriteSingleEchoes", {6, 0x20, 0x02, 0xAB, 0xCD}, {6, 0x20, 0x02, 0xAB, 0xCD}},
        PduCase{"WriteSingleReadOnly", {6, 0x30, 0x00, 0, 1}, {0x86, 2}},
        PduCase{"WriteMultiple", {16, 0x20, 0x00, 0, 2, 4, 1, 2, 3, 4}, {16, 0x20, 0x00, 0, 2}},
        PduCase{"WriteMultipleByteCountWrong", {16, 0x20, 0x00, 0, 2, 3, 1, 2, 3}, {0x90, 3}},
        PduCase{"WriteMultipleDataMissing", {16, 0x20, 0x00, 0, 2, 4, 1, 2, 3}, {0x90, 3}},
        PduCase{"WriteMultipleCountZero", {16, 0x20, 0x00, 0, 0, 0}, {0x90, 3}},
        PduCase{"WriteMultipleUnmapped", {16, 0x40, 0x00, 0, 1, 2, 1, 2}, {0x90, 2}},
        PduCase{"ReadHoldingRegisters", {3, 0x20, 0x00, 0, 1}, {0x83, 1}},
        PduCase{"UnknownFunction", {0x2B, 0x0E}, {0xAB, 1}}, PduCase{"Empty", {}, {0x80, 1}}),
    [](const ::testing::TestParamInfo<PduCase>& testInfo) { return testInfo.param.name; });

TEST(ModbusPduWriteTest, WrittenRegistersReadBack) {
    RegisterBank bank;
    bank.SetRegisters(0x2000, std::vector<std::uint16_t>(123, 0));
    ASSERT_TRUE(bank.AllowWrites(0x2000));
    // The byte count is two per register, 2 x 123 = 246. Register i then receives i in its high
    // byte and 0xA5 in its low byte.
    Bytes write = {16, 0x20, 0x00, 0, 123, 246};
    for (int i = 0; i < 123; ++i) {
        write.push_back(static_cast<std::uint8_t>(i));
        write.push_back(0xA5);
    }
    EXPECT_EQ(RunPdu(bank, ParsePdu(write)).result, 0);
    EXPECT_EQ(RunPdu(bank, ParsePdu(Bytes{6, 0x20, 0x01, 0x12, 0x34})).result, 0);
    // Only the middle register shows the single write; 0x00A5 and 0x02A5 around it are left from
    // the block write.
    const PduAnswer read = RunPdu(bank, ParsePdu(Bytes{4, 0x20, 0x00, 0, 3}));
    EXPECT_EQ(read.pdu, (Bytes{4, 6, 0x00, 0xA5, 0x12, 0x34, 0x02, 0xA5}));
}

TEST(ModbusPduParseTest, TellsWhatARequestAskedEvenWhenItIsRefused) {
    // A count of 200 is over the read limit, yet address and count stay filled in so that a
    // refused request can still be described.
    const PduRequest refused = ParsePdu(Bytes{4, 0x12, 0x34, 0, 200});
    EXPECT_EQ(refused.malformed, kExceptionIllegalValue);
    EXPECT_EQ(refused.address, 0x1234);
    EXPECT_EQ(refused.count, 200);
    const PduRequest single = ParsePdu(Bytes{6, 0, 1, 0, 9});
    EXPECT_TRUE(single.IsWrite());
    EXPECT_EQ(single.value, 9);
    EXPECT_FALSE(single.count);
}

}  // namespace
}  // namespace kavrim::sim
