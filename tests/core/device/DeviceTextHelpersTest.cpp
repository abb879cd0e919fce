// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/device/ChannelMaskText.h"
#include "core/device/HexBytes.h"
#include "core/device/TextCharacters.h"
#include "core/device/VerificationDate.h"

namespace kavrim {
namespace {

// Checks the conversions between stored values and cell text: hexadecimal digits, channel masks,
// counted or masked characters and verification dates. The functions are called directly, without
// a detector state. Masks and dates that cannot be read give std::nullopt, while the hexadecimal
// conversions use the digits they find, so strict checking is left to IsHexText.
TEST(HexBytesTest, TextToBytes) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> bytes;  // of a 4-byte field
    };
    // Digits fill the field from the left: in "ABC" the first two make 0xAB, the lone C becomes
    // the high half of 0xC0, and the rest is zero.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"ABC", {0xAB, 0xC0, 0, 0}},
        {"abcdef01", {0xAB, 0xCD, 0xEF, 0x01}},
        {"0102030405", {0x01, 0x02, 0x03, 0x04}},  // digits beyond the field are dropped
        {"  12 34", {0x12, 0, 0, 0}},              // stops at white space after the digits
        {"1", {0x10, 0, 0, 0}},
        // A blank at the end takes no digit away from the front.
        {"ABCD ", {0xAB, 0xCD, 0, 0}},
        {" \t12\r\n", {0x12, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 0xEE beforehand, so a byte the conversion fails to clear shows up.
        std::vector<std::uint8_t> bytes(4, 0xEE);
        HexTextToBytes(c.text, bytes);
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
}

TEST(HexBytesTest, TextToNumberAndChecks) {
    // As a number the digits align to the right, unlike the byte conversion above: "1a2B" is
    // 0x1A2B.
    EXPECT_EQ(HexTextToUInt32(" 1a2B"), 0x1A2Bu);
    EXPECT_EQ(HexTextToUInt32("FFFFFFFF"), 0xFFFFFFFFu);
    EXPECT_EQ(HexTextToUInt32(""), 0u);
    EXPECT_EQ(HexTextToUInt32("12 "), 0x12u);
    EXPECT_EQ(HexTextToUInt32("  26011BDA  "), 0x26011BDAu);
    EXPECT_EQ(HexTextToUInt32("   "), 0u);
    // Four digits pass with 4 and fail with 3. A leading blank fails here, although the
    // conversions skip it.
    EXPECT_TRUE(IsHexText("0aF9", 4));
    EXPECT_FALSE(IsHexText("0aF9", 3));
    EXPECT_FALSE(IsHexText("", 4));
    EXPECT_FALSE(IsHexText("12G", 8));
    EXPECT_FALSE(IsHexText(" 12", 8));
    const std::uint8_t bytes[] = {0x00, 0x0F, 0xA0, 0xFF};
    EXPECT_EQ(HexBytesText(bytes), "000FA0FF");
}

// Seven digits are accepted and eight refused. Zero shows as empty text, which the parser refuses,
// so that value does not survive a round trip.
TEST(ChannelMaskTextTest, ParseAndShow) {
    EXPECT_EQ(ParseChannelMask("1111111"), 127);
    EXPECT_EQ(ParseChannelMask("\t0000011\r\n"), 3);
    EXPECT_EQ(ParseChannelMask("11111111"), std::nullopt);
    EXPECT_EQ(ParseChannelMask("1 1"), std::nullopt);
    EXPECT_EQ(ParseChannelMask(""), std::nullopt);
    EXPECT_EQ(ChannelMaskText(0), "");
    EXPECT_EQ(ChannelMaskText(31), "11111");
    EXPECT_EQ(ChannelMaskText(0xFFFFFFFFu), std::string(32, '1'));
}

TEST(TextCharactersTest, CountsAndCutsWholeCharacters) {
    // The six Cyrillic letters take two bytes each in UTF-8, so 13 bytes count as 7 characters.
    EXPECT_EQ(CharacterCount("Прибор1"), 7u);
    EXPECT_EQ(FirstCharacters("Прибор1", 3), "При");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
    EXPECT_EQ(FirstCharacters("ab", 0), "");
    EXPECT_EQ(MaskedText("пароль"), "\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(MaskedText(""), "");
}

TEST(VerificationDateTest, SecondsOfTheCalendarDate) {
    struct Case {
        CalendarDate date;
        std::uint32_t seconds;
    };
    // Year byte 255 stands for both 1969 and 2225, so the two large values lie 364 days, or
    // 31449600 seconds, apart.
    const Case cases[] = {
        {{1, 1, 1970}, 0},           {{5, 3, 2024}, 1709596800},
        {{29, 2, 2000}, 951782400},  {{31, 12, 2225}, 3783519104u},  // past 2106 the 32 bits wrap
        {{1, 1, 2226}, 0},            // 256 years on: the detector's year byte wraps
        {{1, 1, 1969}, 3752069504u},  // one year before 1970 is year byte 255
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VerificationDateSeconds(c.date), c.seconds) << DateCellText(c.date);
    }
}

TEST(VerificationDateTest, CellText) {
    EXPECT_EQ(DateCellText({5, 3, 2024}), "05.03.2024");
    EXPECT_EQ(ParseDateCell(" 29.02.2024 "), (CalendarDate{29, 2, 2024}));
    EXPECT_EQ(ParseDateCell("5.3.2024"), (CalendarDate{5, 3, 2024}));
    EXPECT_EQ(ParseDateCell("29.02.2023"), std::nullopt);
    EXPECT_EQ(ParseDateCell("00.01.2024"), std::nullopt);
    EXPECT_EQ(ParseDateCell("01.13.2024"), std::nullopt);
    EXPECT_EQ(ParseDateCell("01.01"), std::nullopt);
    EXPECT_EQ(ParseDateCell("a.b.c"), std::nullopt);
    // The date is taken once, so midnight cannot fall between the two sides.
    const CalendarDate today = TodayUtc();
    EXPECT_EQ(ParseDateCell(DateCellText(today)), today);
}

}  // namespace
}  // namespace kavrim
