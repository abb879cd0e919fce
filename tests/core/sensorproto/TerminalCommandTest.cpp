// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal page's command text, its history walk and the saved log.
#include <gtest/gtest.h>

#include "core/base/Cp1251.h"
#include "core/sensorproto/TerminalCommand.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

TEST(TerminalCommandTest, TrimmedWithOneLeadingAt) {
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"RRDT", "@RRDT"}, {"@RAUT", "@RAUT"}, {"  IWSW 1 \t", "@IWSW 1"},
        {" @@X ", "@@X"},  {"", ""},           {" \t ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TerminalCommandToSend(c.typed), c.sent) << '"' << c.typed << '"';
    }
}

// Three commands: up three times shows the first, a fourth up stays there, down three times
// returns to the empty edit, a fourth down stays there.
TEST(TerminalCommandTest, HistoryWalksNewestFirstAndStopsAtBothEnds) {
    TerminalHistory history;
    for (const char* command : {"@RRDT", "@RAUT", "@IRID"}) {
        history.Add(command);
    }
    std::vector<std::string> shown;
    for (int press = 0; press < 4; ++press) {
        history.Older();
        shown.push_back(history.Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"IRID", "RAUT", "RRDT", "RRDT"}));
    shown.clear();
    for (int press = 0; press < 4; ++press) {
        history.Newer();
        shown.push_back(history.Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"RAUT", "IRID", "", ""}));

    // A command sent while browsing becomes the newest and the walk starts over.
    history.Older();
    history.Add("@WCAV 1");
    EXPECT_EQ(history.Position(), 0u);
    history.Older();
    EXPECT_EQ(history.Shown(), "WCAV 1");
    EXPECT_EQ(TerminalHistory().Shown(), "");
}

TEST(TerminalCommandTest, SavedLogIsWindows1251WithCrLfAndTextsAsSent) {
    const SensorTerminalLog log = {{"@IRID", "@IRID 1;KT-7"}, {"@NOPE", ""}};
    const std::string expected =
        Utf8ToCp1251("Отправлено;Принято") + "\r\n@IRID;@IRID 1;KT-7\r\n@NOPE;\r\n";
    EXPECT_EQ(TerminalLogCsv(log), expected);

    const test::TemporaryFolder folder("kavrim-tlog");
    const std::string path = folder.File("tlog.csv");
    ASSERT_TRUE(SaveTerminalLogCsv(path, log));
    EXPECT_EQ(test::ReadFile(path), expected);
    EXPECT_FALSE(SaveTerminalLogCsv(folder.File("missing/tlog.csv"), log));
}

}  // namespace
}  // namespace kavrim
