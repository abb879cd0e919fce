// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between the program's UTF-8 texts and the Windows-1251 bytes of the link and files.

#include <gtest/gtest.h>

#include <string>

#include "../CaseName.h"
#include "core/base/Cp1251.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

struct TextCase {
    // CaseName makes this part of the test's name, so it must be unique within its table and hold
    // only letters, digits or underscores.
    const char* name;
    std::string utf8;
    std::string cp1251;
};

// The zero byte row gives its length of 3, because a string built from the bare literal would end
// at the zero.
const TextCase kRoundTrips[] = {
    {"Attention", "Внимание!", "\xC2\xED\xE8\xEC\xE0\xED\xE8\xE5!"},
    {"Error", "Ошибка!", "\xCE\xF8\xE8\xE1\xEA\xE0!"},
    {"YoAndNumberSign", "Ёё №", "\xA8\xB8 \xB9"},
    {"Ascii", "@RRDT 12.5", "@RRDT 12.5"},
    {"Empty", "", ""},
    {"ZeroByteKept", std::string("a\0b", 3), std::string("a\0b", 3)},
};

class Cp1251RoundTripTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(Cp1251RoundTripTest, ConvertsBothWays) {
    EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
    EXPECT_EQ(Cp1251ToUtf8(GetParam().cp1251), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp1251RoundTripTest, ::testing::ValuesIn(kRoundTrips), CaseName());

// These cannot be converted back, since the question mark no longer tells what stood there. A run
// of bad bytes gives one mark, not one per byte: 80 80 becomes a single one. A valid character
// after a cut sequence is kept, as the z in a?z. The abc literal is separate because a hex escape
// would swallow those letters as further digits.
const TextCase kOneWay[] = {
    {"CharacterOutsideTheCodePage", "a中b", "a?b"},
    {"FourByteCharacter", "x😀y", "x?y"},
    {"TruncatedSequenceAtTheEnd", "ab\xD0", "ab?"},
    {"TruncatedSequenceInside", "a\xD0z", "a?z"},
    {"LoneContinuationBytes",
     "\x80\x80"
     "abc",
     "?abc"},
    {"InvalidByte",
     "\xFF"
     "Ж",
     "?\xC6"},
    {"OverlongEncoding", "\xC0\xAF", "?"},
};

class Utf8ToCp1251Test : public ::testing::TestWithParam<TextCase> {};

TEST_P(Utf8ToCp1251Test, ReplacesWhatItCannotConvert) {
    EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().cp1251);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8ToCp1251Test, ::testing::ValuesIn(kOneWay), CaseName());

TEST(Cp1251Test, EveryDefinedByteSurvivesTheRoundTrip) {
    // Zero is left to the ZeroByteKept row above.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        if (byte == 0x98) {  // the one byte Windows-1251 leaves undefined
            EXPECT_EQ(Cp1251ToUtf8(one), "?");
            // The mark would come back as 0x3F, not 0x98.
            continue;
        }
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << byte;
    }
}

TEST(Cp1251Test, LongTextsConvertWhole) {
    std::string utf8;
    for (int i = 0; i < 1000; ++i) {
        utf8 += "Ж";
    }
    const std::string cp1251 = Utf8ToCp1251(utf8);

    // Each letter takes two bytes in UTF-8 and one here, so 2000 bytes shrink to 1000.
    EXPECT_EQ(cp1251, std::string(1000, '\xC6'));
    EXPECT_EQ(Cp1251ToUtf8(cp1251), utf8);
}

}  // namespace
}  // namespace kavrim::test
