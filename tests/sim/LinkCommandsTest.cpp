// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/LinkCommands.h"
#include "sim/SimDetector.h"

namespace kavrim::sim {
namespace {

struct LineCase {
    const char* line;
    // std::nullopt stands for a line that gets no answer.
    TextAnswer answer;
};

class LinkCommandsTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinkCommandsTest, AnswersTheDetectorsOwnCommands) {
    SimDetector detector;
    // Set after the detector is built, so "@IAID 17" shows that the reply follows the current
    // setting.
    detector.Settings().modbusAddress = 17;
    EXPECT_EQ(detector.TextCommands().Answer(GetParam().line), GetParam().answer);
}

// For @MWSW the number after the comma is echoed and the text before it may be empty; without a
// comma or a number there is no answer.
INSTANTIATE_TEST_SUITE_P(
    Lines, LinkCommandsTest,
    ::testing::Values(LineCase{"@IRID", "@IAID 17"}, LineCase{"@IRID ignored", "@IAID 17"},
                      LineCase{"@IWSW 1", "@IASW 1"}, LineCase{"@IWSW 0", "@IASW 0"},
                      LineCase{"@IWSW 2", std::nullopt}, LineCase{"@IWSW", std::nullopt},
                      LineCase{"@MWSW 1234,3", "@RASW 3"}, LineCase{"@MWSW ,5", "@RASW 5"},
                      LineCase{"@MWSW 1234", std::nullopt}, LineCase{"@MWSW 1234,x", std::nullopt},
                      LineCase{"@RRDT", std::nullopt}, LineCase{"@", std::nullopt},
                      LineCase{"IRID", std::nullopt}, LineCase{"", std::nullopt}));

TEST(LinkCommandsStateTest, SwitchesAreKeptInTheSettings) {
    SimDetector detector;
    TextCommandTable& commands = detector.TextCommands();
    commands.Answer("@IWSW 1");
    commands.Answer("@MWSW 1234,6");
    EXPECT_TRUE(detector.Settings().passThrough);
    EXPECT_EQ(detector.Settings().selectedChannel, 6);
    commands.Answer("@IWSW 0");
    EXPECT_FALSE(detector.Settings().passThrough);
}

TEST(TextCommandTableTest, OneEntryAddsACommandAndALaterOneReplacesIt) {
    TextCommandTable table;
    // The name is added without the "@" that the line carries, and the handler gets what follows
    // the space.
    table.Add("RRDT", [](std::string_view) -> TextAnswer { return "@RADT 1.5"; });
    EXPECT_EQ(table.Answer("@RRDT"), "@RADT 1.5");
    table.Add("RRDT",
              [](std::string_view args) -> TextAnswer { return "@RADT " + std::string(args); });
    EXPECT_EQ(table.Answer("@RRDT a b,c"), "@RADT a b,c");
}

}  // namespace
}  // namespace kavrim::sim
