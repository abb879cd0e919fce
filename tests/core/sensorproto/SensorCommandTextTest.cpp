// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the sensor protocol and the reading of their answers, without the link.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorIntlog.h"

namespace kavrim::test {
namespace {

using test::PrintTo;
using P = SensorParameter;

// Checks the text layer of the sensor protocol: building command lines and cutting answers into
// values. Builders return an optional line, and an empty optional means that nothing may be sent.
// The parsing half covers comma-separated answers, unit numbers, module data and
// semicolon-separated log lines, each with its own rule for missing pieces. Most checks are tables
// of named cases, run through one comparison per table.
struct RequestCase {
    const char* name;
    std::optional<std::string> built;
    std::optional<std::string> expected;  // none: nothing is sent
};

// Turns literals into the strings the builders take. The two iterators cannot be converted to
// strings, so the braces select the vector's range constructor and not a list of two elements.
std::vector<std::string> Values(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

// The builders run while this table is filled, so a case already holds its result when its test
// starts. One empty value among several refuses the whole change: {"1", "", "3"} yields nothing.
// The channel and factory commands differ from the changes and accept an empty code, which leaves
// a blank before the comma, as in "@MWSW ,5". Values are not trimmed on the way out.
const std::vector<RequestCase> kRequestCases = {
    {"ReadConcentration", ReadRequest(P::DT), "@RRDT"},
    {"ReadIndexedCoefficient", ReadRequest(P::K3), "@RRK3"},
    {"AnswerPrefix", AnswerPrefix(P::AV), "@RAAV"},
    {"IndexedAnswerPrefix", AnswerPrefix(P::K0), "@RAK0"},
    {"ErrorPrefix", ErrorPrefix(P::TH), "@ERTH 63,"},
    {"WriteOneValue", ChangeRequest(P::AV, "A", Values({"1"})), "@WCAV A,1"},
    {"WriteThreeValues", ChangeRequest(P::PI, "907354", Values({"100", "50", "0"})),
     "@WCPI 907354,100,50,0"},
    {"WriteIndexedCoefficient", ChangeRequest(P::K4, "A", Values({"0.5"})), "@WCK4 A,0.5"},
    {"CalibrateConcentration", ChangeRequest(P::C1, "A", Values({"20"})), "@CSC1 A,20"},
    {"CalibrateTemperature", ChangeRequest(P::R0, "A", Values({"23"})), "@CSR0 A,23"},
    {"StartBalancing", ChangeRequest(P::BB, "A", Values({"1"})), "@CSBB A,1"},
    {"LogStartTwoValues", ChangeRequest(P::LS, "A", Values({"0", "1"})), "@WCLS A,0,1"},
    {"ValuesAreSentAsGiven", ChangeRequest(P::CA, "A", Values({" 630-08-0 "})),
     "@WCCA A, 630-08-0 "},
    {"EmptyAccessCodeSendsNothing", ChangeRequest(P::AV, "", Values({"1"})), std::nullopt},
    {"EmptyValueSendsNothing", ChangeRequest(P::PI, "A", Values({"1", "", "3"})), std::nullopt},
    {"NoValueSendsNothing", ChangeRequest(P::AV, "A", Values({})), std::nullopt},
    {"ReadOnlyParameterHasNoWrite", ChangeRequest(P::KS, "A", Values({"Semi"})), std::nullopt},
    {"PassThroughOn", PassThroughRequest(true), "@IWSW 1"},
    {"PassThroughOff", PassThroughRequest(false), "@IWSW 0"},
    {"ChannelSelect", ChannelSelectRequest("907354", 3), "@MWSW 907354,3"},
    {"ChannelSelectWithEmptyCode", ChannelSelectRequest("", 5), "@MWSW ,5"},
    {"FactoryLoad", FactoryLoadRequest("40862253"), "@WMMC 40862253,1"},
    {"FactoryLoadWithEmptyPassword", FactoryLoadRequest(""), "@WMMC ,1"},
    {"FactorySave", FactorySaveRequest("A"), "@CSMC A,1"},
    {"FactorySaveWithEmptyCode", FactorySaveRequest(""), "@CSMC ,1"},
    {"IntlogLine", IntlogLineRequest("A"), "@WCL1 A,1"},
    {"IntlogLineWithEmptyCodeSendsNothing", IntlogLineRequest(""), std::nullopt},
};

class RequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTest, BuildsTheLine) {
    EXPECT_EQ(GetParam().built, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, RequestTest, ::testing::ValuesIn(kRequestCases), CaseName());

// An answer, the number of fields wanted and the fields expected afterwards.
struct SplitCase {
    const char* name;
    std::string text;
    std::size_t count;
    bool ok;
    std::vector<std::string> values;  // after the split, failed or not
};

// Every field but the last needs a comma after at least one character. "1,,3" gives "1", then the
// rest ",3" starts with a comma and the split fails. In "1, ,3" the blank counts as a character,
// so the cut succeeds and trimming then leaves an empty value. The last field takes the whole
// rest, commas included.
const std::vector<SplitCase> kSplitCases = {
    {"TwoValues", "12.5,13.5", 2, true, {"12.5", "13.5"}},
    {"PiecesAreTrimmed", " 1 ,\t2 , 3 ", 3, true, {"1", "2", "3"}},
    {"LastValueKeepsFurtherCommas", "1,2,3,4,5", 4, true, {"1", "2", "3", "4,5"}},
    {"TooFewValuesFail", "1,2", 3, false, {"1", "", ""}},
    {"NoCommaFails", "12.5", 2, false, {"", ""}},
    {"CommaFirstFails", ",5", 2, false, {"", ""}},
    {"CommaFirstInTheRestFails", "1,,3", 3, false, {"1", "", ""}},
    {"BlankBetweenCommasIsAnEmptyValue", "1, ,3", 3, true, {"1", "", "3"}},
    {"EmptyLastValue", "1,", 2, true, {"1", ""}},
    {"OneValueIsTheWholeText", "a,b", 1, true, {"a,b"}},
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, CutsAtCommas) {
    const SplitCase& c = GetParam();
    // The old texts show that a failed split still overwrites every field: what was not reached
    // ends up empty, not "old".
    std::vector<std::string> out(c.count, "old");
    EXPECT_EQ(SplitFields(c.text, out), c.ok);
    EXPECT_EQ(out, c.values);
}

INSTANTIATE_TEST_SUITE_P(Answers, SplitTest, ::testing::ValuesIn(kSplitCases), CaseName());

// Digits are read until the first other character, and only the low eight bits remain: 300 = 256 +
// 44 gives 44. Text without leading digits gives 0, while an empty text gives no number at all, so
// callers can tell the two apart.
TEST(UnitNumberTest, TakesTheLeadingDigitsAsEightBits) {
    EXPECT_EQ(ParseUnitNumber("17"), 17);
    EXPECT_EQ(ParseUnitNumber("17 units"), 17);
    EXPECT_EQ(ParseUnitNumber("x"), 0);
    EXPECT_EQ(ParseUnitNumber("300"), 44);
    EXPECT_EQ(ParseUnitNumber("99999999999999999999"), 255);  // 10^20 - 1, low 8 bits
    EXPECT_EQ(ParseUnitNumber(""), std::nullopt);
}

// The first field belongs to no pair; serials and values alternate after it. "NS" in a serial's
// place and "nd" in a value's place are stored as empty texts, with blanks around them ignored.
TEST(ModuleDataTest, AbsentItemsStayEmpty) {
    const ModuleData data = ParseModuleData("2, NS ,12.5,AB123,nd");
    EXPECT_EQ(data.serials[0], "");
    EXPECT_EQ(data.values[0], "12.5");
    EXPECT_EQ(data.serials[1], "AB123");
    EXPECT_EQ(data.values[1], "");
    EXPECT_EQ(data.serials[2], "");
}

TEST(ModuleDataTest, TakesTwelvePairsAtMost) {
    std::string answer = "12";
    // Fourteen pairs are offered, S0 to S13. Index 11 is the last one kept, and the surplus must
    // not be written past the arrays.
    for (int i = 0; i < 14; ++i) {
        answer += ",S" + std::to_string(i) + "," + std::to_string(i);
    }
    const ModuleData data = ParseModuleData(answer);
    EXPECT_EQ(data.serials[11], "S11");
    EXPECT_EQ(data.values[11], "11");
    EXPECT_EQ(ParseModuleData("").serials[0], "");
    // A lone first field has no pair behind it, so everything stays empty.
    EXPECT_EQ(ParseModuleData("only").values[0], "");
}

// One log line and the three texts it gives, or none where the line ends the log.
struct IntlogCase {
    const char* name;
    std::string line;
    std::optional<std::array<std::string, 3>> values;  // none: no further line
};

// A semicolon cuts only when at least one character stands before it. "a;;c" is cut after "a"; the
// rest ";c" starts with a semicolon and so becomes the second value whole, leaving the third
// empty. Blanks are trimmed first, which is why "  @" is an end line too.
const std::vector<IntlogCase> kIntlogCases = {
    {"ThreeValues", "1.5;2.5;3.5", std::array<std::string, 3>{"1.5", "2.5", "3.5"}},
    {"FourthValueIsDropped", "a;b;c;d", std::array<std::string, 3>{"a", "b", "c"}},
    {"EmptyMiddleValueTakesTheRest", "a;;c", std::array<std::string, 3>{"a", ";c", ""}},
    {"OneValue", " 12 ", std::array<std::string, 3>{"12", "", ""}},
    {"TwoValues", "1 ; 2", std::array<std::string, 3>{"1", "2", ""}},
    {"TrailingSemicolon", "1;2;", std::array<std::string, 3>{"1", "2", ""}},
    {"LeadingSemicolonIsPartOfValueOne", ";5;6", std::array<std::string, 3>{";5", "6", ""}},
    {"HeaderLine", "P1;P2;P3", std::array<std::string, 3>{"P1", "P2", "P3"}},
    {"EndLine", "@RAL1 END", std::nullopt},
    {"EndLineAfterBlanks", "  @", std::nullopt},
    {"EmptyLine", "", std::nullopt},
    {"BlankLine", " \t ", std::nullopt},
};

class IntlogSplitTest : public ::testing::TestWithParam<IntlogCase> {};

TEST_P(IntlogSplitTest, CutsAtSemicolons) {
    const IntlogCase& c = GetParam();
    const std::optional<IntlogLine> line = SplitIntlogLine(c.line);
    // This must stop the test on a mismatch, because reading the expected values through an empty
    // optional would be undefined.
    ASSERT_EQ(line.has_value(), c.values.has_value());
    if (line) {
        EXPECT_EQ(line->values, *c.values);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, IntlogSplitTest, ::testing::ValuesIn(kIntlogCases), CaseName());

// hasValue says that a text is present, not that it is a number: "x" has the flag set with the
// value 0. Code that needs a true number must look at the text as well. "1e300" exceeds the range
// of float and becomes infinity.
TEST(IntlogRecordTest, NumbersOnlyForTextsThatAreThere) {
    const SensorIntlogRecord record = MakeIntlogRecord({{"1.5", "", "x"}});
    EXPECT_EQ(record.texts, (std::array<std::string, 3>{"1.5", "", "x"}));
    EXPECT_EQ(record.values[0], 1.5f);
    EXPECT_EQ(record.hasValue, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(record.values[2], 0.0f);
    EXPECT_TRUE(std::isinf(MakeIntlogRecord({{"1e300", "", ""}}).values[0]));
}

TEST(SensorParametersTest, CodesAreUniqueAndFoundAgain) {
    // Looking up each code must lead back to its own entry. If two entries shared a code, the
    // lookup could return only one of them and the other would fail.
    for (const SensorParameterInfo& info : SensorParameters()) {
        EXPECT_EQ(FindSensorParameter(info.code), info.parameter) << info.code;
        EXPECT_EQ(info.code.size(), 2u);
    }
    EXPECT_EQ(FindSensorParameter("dt"), std::nullopt);
    EXPECT_EQ(CoefficientParameter(2), P::K2);
    // The coefficients are K0 to K4, so index 5 has no parameter.
    EXPECT_EQ(CoefficientParameter(5), std::nullopt);
}

}  // namespace
}  // namespace kavrim::test
