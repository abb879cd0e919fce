// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers the program formats and parses itself: "." always, whatever the regional settings.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "core/base/NumberText.h"

namespace kavrim::test {
namespace {

// Tables of texts and expected values drive the number functions, with one suite for each way of
// reading or writing. The Parse functions take a whole text or give nothing, while the Leading
// functions read as far as they can and give zero when no number starts the text. A separate test
// switches the process to a locale with a decimal comma to show that the results stay the same.
// The last tests cover the case folding and trimming of plain text.
struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

// GoogleTest finds this overload by the argument's type and uses it to show the case, instead of
// dumping the bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.text;
}

class FormatFixedTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatFixedTest, FormatsLikePrintfInTheCLocale) {
    EXPECT_EQ(FormatFixed(GetParam().value, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatFixedTest,
    ::testing::Values(FormatCase{1.5, 2, "1.50"}, FormatCase{-0.5, 1, "-0.5"},
                      FormatCase{1234567.891, 2, "1234567.89"}, FormatCase{0.0005, 3, "0.001"},
                      FormatCase{2.5, 0, "2"}, FormatCase{-0.0001, 2, "-0.00"},
                      FormatCase{1e20, 0, "100000000000000000000"}, FormatCase{7, -1, "7"},
                      FormatCase{std::nan(""), 2, "nan"}, FormatCase{-INFINITY, 2, "-inf"}));

// Restores the C locale after a test that changed it.
class RussianLocale {
  public:
    // setlocale returns null and changes nothing when the locale is not installed, so the test can
    // skip instead of failing.
    RussianLocale() : active_(std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr) {}
    ~RussianLocale() { std::setlocale(LC_ALL, "C"); }
    // The locale belongs to the whole process: the destructor of a copy would set it back while
    // the test still needs it.
    RussianLocale(const RussianLocale&) = delete;
    RussianLocale& operator=(const RussianLocale&) = delete;
    bool Active() const { return active_; }

  private:
    bool active_;
};

TEST(NumberTextLocaleTest, RussianRegionalSettingsDoNotChangeTheSeparator) {
    RussianLocale russian;
    if (!russian.Active()) {
        GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
    }
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    // Shows that the comma is really in force; without it the checks below would pass even if the
    // functions followed the locale.
    ASSERT_STREQ(printed, "1,5") << "the locale does not use a decimal comma";

    EXPECT_EQ(FormatFixed(1234.5, 1), "1234.5");
    EXPECT_EQ(ParseDouble("1.5"), 1.5);
    // The comma makes the whole text invalid; it must not be read as 1 with a rest.
    EXPECT_EQ(ParseDouble("1,5"), std::nullopt);
    EXPECT_EQ(LeadingDouble("2.75;"), 2.75);
}

struct ParseCase {
    const char* text;
    std::optional<double> value;
};

// The quotes make empty and blank texts visible in the test output.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseDoubleTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleTest, TakesOnlyAWholeNumber) {
    EXPECT_EQ(ParseDouble(GetParam().text), GetParam().value);
}

// White space around the number is allowed, but not inside it. "1e999" is too large for a double
// and gives no value rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDoubleTest,
    ::testing::Values(ParseCase{"1.5", 1.5}, ParseCase{" \t-2.25 \r\n", -2.25},
                      ParseCase{"+3", 3.0}, ParseCase{"1e3", 1000.0}, ParseCase{".5", 0.5},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                      ParseCase{"1,5", std::nullopt}, ParseCase{"1.5x", std::nullopt},
                      ParseCase{"1 5", std::nullopt}, ParseCase{"+-1", std::nullopt},
                      ParseCase{"+", std::nullopt}, ParseCase{".", std::nullopt},
                      ParseCase{"0x10", std::nullopt}, ParseCase{"1e999", std::nullopt}));

TEST(ParseIntegerTest, TakesOnlyAWholeInteger) {
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger(" -7 "), -7);
    EXPECT_EQ(ParseInteger("+8"), 8);
    EXPECT_EQ(ParseInteger("4.0"), std::nullopt);
    EXPECT_EQ(ParseInteger(""), std::nullopt);
    // Twenty nines are beyond any 64-bit integer, so the result is nothing rather than a wrapped
    // or clamped number.
    EXPECT_EQ(ParseInteger("99999999999999999999"), std::nullopt);
}

struct LeadingCase {
    const char* text;
    std::int64_t value;
};

void PrintTo(const LeadingCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LeadingIntegerTest : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingIntegerTest, ReadsLikeAtoi) {
    EXPECT_EQ(LeadingInteger(GetParam().text), GetParam().value);
}

// Reading stops at the first character that cannot go on the number: "3.9" gives 3, and "0x1A"
// gives 0 because it ends at the x. A sign must stand directly before a digit, so "- 1" gives 0.
// Leading zeros do not mean octal.
INSTANTIATE_TEST_SUITE_P(Texts, LeadingIntegerTest,
                         ::testing::Values(LeadingCase{"42abc", 42}, LeadingCase{"  -7x", -7},
                                           LeadingCase{"+5", 5}, LeadingCase{"\t\n12", 12},
                                           LeadingCase{"3.9", 3}, LeadingCase{"1 2", 1},
                                           LeadingCase{"abc", 0}, LeadingCase{"", 0},
                                           LeadingCase{"--1", 0}, LeadingCase{"- 1", 0},
                                           LeadingCase{"0x1A", 0}, LeadingCase{"007", 7}));

TEST(LeadingDoubleTest, ReadsLikeAtof) {
    EXPECT_EQ(LeadingDouble("12.5abc"), 12.5);
    EXPECT_EQ(LeadingDouble("  -0.5;1"), -0.5);
    EXPECT_EQ(LeadingDouble("abc"), 0.0);
    EXPECT_EQ(LeadingDouble(""), 0.0);
}

TEST(LeadingFloatTest, NumbersBeyondTheFloatRangeAreInfinite) {
    EXPECT_EQ(LeadingFloat("1.5x"), 1.5f);
    // 1e300 fits a double but is far above the largest float, about 3.4e38.
    EXPECT_EQ(LeadingFloat("1e300"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(LeadingFloat("-1e300"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(LeadingFloat(""), 0.0f);
}

TEST(EqualIgnoringAsciiCaseTest, OnlyAsciiLettersFoldTheirCase) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("ElchLP", "eLCHlp"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("NS", "NSX"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC0", "\xE0"));  // Windows-1251 letters stay as they are
    EXPECT_TRUE(EqualIgnoringAsciiCase("", ""));
}

TEST(TrimSpaceTest, RemovesTheSixWhiteSpaceCharactersAtBothEndsOnly) {
    EXPECT_EQ(TrimSpace(" \t\n\v\f\rvalue with  spaces\r\f\v\n\t "), "value with  spaces");
    EXPECT_EQ(TrimSpace("\xA0value\xA0"), "\xA0value\xA0");  // no-break space is a character
    // The length 6 is given because the text starts with a NUL, where a plain literal would end.
    // NUL is not white space and stays.
    EXPECT_EQ(TrimSpace(std::string_view("\0value", 6)), std::string_view("\0value", 6));
    EXPECT_EQ(TrimSpace(" \t "), "");
    EXPECT_EQ(TrimSpace(""), "");
}

}  // namespace
}  // namespace kavrim::test
