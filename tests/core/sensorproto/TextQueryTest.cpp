// SPDX-License-Identifier: GPL-3.0-or-later
// QueryText, QueryTextOrError and QueryRawLine: prefix checks, trimming and what a failed query
// leaves behind.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "ScriptedTextLink.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

// Runs the text queries of the master against a scripted serial link and compares the return value
// with the strings they hand back. Most tests queue one sensor line first; those for a failed
// exchange leave the link silent. The output strings start with a known text, which shows whether
// a failed query wrote to them: the two prefix queries leave the value as it was, while the raw
// query empties it. Two tables hold the prefix cases, one for each prefix query.
struct QueryCase {
    const char* name;
    std::string answer;  // the line, without CR LF
    std::string prefix;
    std::optional<std::string> value;  // none: the query fails
};

// The prefix has to stand at the very start of the received bytes, and a CR LF in the middle does
// not split them: "@RAAV 2\r\n@RAXX 1" is one line with the value "2\r\n@RAXX 1". The case with a
// zero byte gives its length, 12, because a plain literal would end at the zero before the test
// even ran.
const std::vector<QueryCase> kQueryCases = {
    {"Value", "@RAAV 1", "@RAAV", "1"},
    {"PrefixAloneIsAnEmptyValue", "@RAAV", "@RAAV", ""},
    {"SpacesAroundTheValueGo", "@RAAV    12.5   ", "@RAAV", "12.5"},
    {"SpacesInsideTheValueStay", "@RAAV  1, 2  3 ", "@RAAV", "1, 2  3"},
    {"EveryWhiteSpaceCharacterIsTrimmed", "@RAAV \t\n\v\f\rx y\r\f\v\n\t ", "@RAAV", "x y"},
    {"NonBreakingSpaceIsNotWhiteSpace", "@RAAV 1\xA0", "@RAAV", "1\xA0"},
    {"ValueRightAfterThePrefix", "@RAAV7", "@RAAV", "7"},
    {"OtherPrefixFails", "@RAXX 1", "@RAAV", std::nullopt},
    {"PrefixIsCaseSensitive", "@raav 1", "@RAAV", std::nullopt},
    {"LineShorterThanThePrefixFails", "@RA", "@RAAV", std::nullopt},
    {"EmptyPrefixAcceptsAnyLine", "  any line ", "", "any line"},
    {"ZeroByteCutsTheLine", std::string("@RAAV 1\0junk", 12), "@RAAV", "1"},
    {"StaleLineInFrontFails", "@RAXX 1\r\n@RAAV 2", "@RAAV", std::nullopt},
    {"ExpectedLineInFrontCarriesTheRest", "@RAAV 2\r\n@RAXX 1", "@RAAV", "2\r\n@RAXX 1"},
};

class QueryTextTest : public ScriptedTextLinkTest,
                      public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTextTest, TakesTheTrimmedRestAfterThePrefix) {
    const QueryCase& c = GetParam();
    UseLink(Link::kSerial);
    AnswerLine(c.answer);
    std::string value = "as given";

    const bool ok = master_.QueryText("@RRAV", c.prefix, value, false);

    EXPECT_EQ(ok, c.value.has_value());
    EXPECT_EQ(value, c.value.value_or("as given"));
}

INSTANTIATE_TEST_SUITE_P(Answers, QueryTextTest, ::testing::ValuesIn(kQueryCases), CaseName());

TEST_F(ScriptedTextLinkTest, FailedExchangeLeavesTheValueAsGiven) {
    UseLink(Link::kSerial);
    std::string value = "as given";

    EXPECT_FALSE(master_.QueryText("@RRAV", "@RAAV", value, true));
    EXPECT_EQ(value, "as given");
    // With retry on, a silent sensor is asked three times before the query gives up.
    EXPECT_EQ(link_->Writes().size(), 3u);
}

struct OrErrorCase {
    const char* name;
    std::string answer;
    std::string prefix;
    std::string errorPrefix;
    bool ok;
    bool error;
    std::string value;
};

// A line such as "@RAT1 5" fits both "@RAT1" and "@RA", so the order of the checks decides, and
// the answer prefix wins. An empty answer prefix matches nothing here, whereas QueryText accepts
// any line with an empty prefix.
const std::vector<OrErrorCase> kOrErrorCases = {
    {"Answer", "@RAT1  20.5 ", "@RAT1", "@ERT1 63,", true, false, "20.5"},
    {"Error", "@ERT1 63, 0004 ", "@RAT1", "@ERT1 63,", true, true, "0004"},
    {"Neither", "@RAXX 1", "@RAT1", "@ERT1 63,", false, false, "as given"},
    {"AnswerPrefixIsTriedFirst", "@RAT1 5", "@RAT1", "@RA", true, false, "5"},
    {"ErrorPrefixWhenTheAnswerPrefixDoesNotMatch", "@RAT2 5", "@RAT1", "@RA", true, true, "T2 5"},
    {"EmptyAnswerPrefixNeverMatches", "@RAT1 5", "", "@ERT1", false, false, "as given"},
    {"EmptyAnswerPrefixLeavesTheErrorPrefix", "@ERT1 7", "", "@ERT1", true, true, "7"},
};

class QueryTextOrErrorTest : public ScriptedTextLinkTest,
                             public ::testing::WithParamInterface<OrErrorCase> {};

TEST_P(QueryTextOrErrorTest, TellsAnswerFromError) {
    const OrErrorCase& c = GetParam();
    UseLink(Link::kSerial);
    AnswerLine(c.answer);
    std::string value = "as given";
    bool error = false;

    EXPECT_EQ(master_.QueryTextOrError("@RRT1", c.prefix, c.errorPrefix, value, error, false),
              c.ok);
    EXPECT_EQ(value, c.value);
    // The flag has a meaning only after success; what a failed query does with it is not pinned
    // down.
    if (c.ok) {
        EXPECT_EQ(error, c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, QueryTextOrErrorTest, ::testing::ValuesIn(kOrErrorCases),
                         CaseName());

TEST_F(ScriptedTextLinkTest, RawLineIsTheWholeLineUntrimmed) {
    UseLink(Link::kSerial);
    AnswerLine("  @RAAV 1 ");
    std::string answer;

    EXPECT_TRUE(master_.QueryRawLine("@RRAV", answer));
    EXPECT_EQ(answer, "  @RAAV 1 ");
}

TEST_F(ScriptedTextLinkTest, RawLineMakesOneAttemptAndEmptiesTheAnswer) {
    UseLink(Link::kSerial);
    std::string answer = "old";

    EXPECT_FALSE(master_.QueryRawLine("@RRAV", answer));
    EXPECT_EQ(answer, "");
    // QueryRawLine takes no retry flag, so silence costs a single write.
    EXPECT_EQ(link_->Writes().size(), 1u);
}

// The bytes received make an answer, not the text they become: a line whose first byte is zero
// is an answer line, whose text is empty.
TEST_F(ScriptedTextLinkTest, RawLineThatIsEmptyAfterTheZeroCutIsStillAnAnswer) {
    UseLink(Link::kSerial).ReplyWhole(Bytes{0x00, 'x', '\r', '\n'});
    std::string answer = "old";

    // The text is empty here just as after a silent sensor, so only the return value tells the two
    // apart.
    EXPECT_TRUE(master_.QueryRawLine("@RRAV", answer));
    EXPECT_EQ(answer, "");
}

}  // namespace
}  // namespace kavrim::test
