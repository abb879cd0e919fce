// SPDX-License-Identifier: GPL-3.0-or-later
// Fault flags of error answers and their messages.

#include <gtest/gtest.h>

#include <string>

#include "core/sensorproto/SensorFaults.h"

namespace kavrim::test {
namespace {

// Checks how the digits of an error answer become fault bits, and how these bits become message
// numbers and texts. The text is read from its end, so the last digit is bit 0, and FaultMessages
// then lists one message per set bit in rising order. Characters other than "1" still take up a
// place, which is why "1x1" sets bits 0 and 2.
TEST(FaultFlagsTest, LastDigitIsBitZero) {
    EXPECT_EQ(ParseFaultFlags("0000000000000101"), 0b101u);
    EXPECT_EQ(ParseFaultFlags("10"), 0b10u);
    EXPECT_EQ(ParseFaultFlags("1x1"), 0b101u);
    EXPECT_EQ(ParseFaultFlags(""), 0u);
    // Digits beyond bit 31 are ignored.
    EXPECT_EQ(ParseFaultFlags("1" + std::string(32, '0')), 0u);
    // Of forty ones the last 32 fill the word, and the first eight are dropped.
    EXPECT_EQ(ParseFaultFlags(std::string(40, '1')), 0xFFFFFFFFu);
}

TEST(FaultMessagesTest, EveryBitHasItsMessageNumber) {
    // Bit by bit: the string-table numbers of the messages; 142 is "Неизвестная ошибка".
    const int expected[kSensorFaultBits] = {131, 132, 133, 134, 135, 136, 137, 142, 139, 142, 142,
                                            142, 138, 140, 141, 142, 142, 142, 142, 142, 142, 142,
                                            142, 142, 142, 142, 142, 142, 142, 142, 142, 142};
    for (int bit = 0; bit < kSensorFaultBits; ++bit) {
        EXPECT_EQ(FaultMessageNumber(bit), expected[bit]) << "bit " << bit;
    }
    // Bits outside 0 to 31 get the unknown message as well, so the lookup needs no range check by
    // its caller.
    EXPECT_EQ(FaultMessageNumber(32), 142);
    EXPECT_EQ(FaultMessageNumber(-1), 142);
}

TEST(FaultMessagesTest, ListsSetBitsFromBitZeroUp) {
    const std::vector<std::string_view> messages = FaultMessages(ParseFaultFlags("101"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Нагреватель отключен");
    EXPECT_EQ(messages[1],
              "Слишком высокое сопротивление нагревателя измерительного канала (обрыв)");
    // The two spaces before the bracket belong to the expected text.
    EXPECT_EQ(FaultMessage(6), "Слишком высокое сопротивление полупроводникового слоя  (обрыв)");
}

TEST(FaultMessagesTest, AllBitsGiveElevenKnownAndTwentyOneUnknown) {
    const std::vector<std::string_view> messages =
        FaultMessages(ParseFaultFlags(std::string(32, '1')));
    // Unknown bits are neither merged nor skipped. With all bits set a message's index therefore
    // equals its bit number, which the checks of 7 and 12 below rely on.
    ASSERT_EQ(messages.size(), 32u);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Неизвестная ошибка"), 21);
    EXPECT_EQ(messages[7], "Неизвестная ошибка");
    EXPECT_EQ(messages[12], "При вычислении концентрации возникла ошибка деления на ноль");
    EXPECT_TRUE(FaultMessages(0).empty());
}

}  // namespace
}  // namespace kavrim::test
