// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-setup's own options, parsed before there is an application object, and the program
// where there is no display.
#include <gtest/gtest.h>

#include <sstream>

#include "core/base/Version.h"
#include "support/ChildProcess.h"
#include "ui/app/SetupCommandLine.h"

namespace kavrim::ui {
namespace {

using Action = SetupCommandLine::Action;

// One row of the parsing table: the arguments without the program name, since an empty list stands
// for a plain start, and the three result fields expected for them.
struct ParseCase {
    std::vector<std::string> args;
    Action action;
    bool reportShown;
    std::string error;
};

TEST(SetupCommandLine, ParsesItsOwnOptionsOnly) {
    // Two rows fix the precedence. With "--version", "--help" the first option decides, so the
    // action is kVersion; with "--help", "-x" the unknown option wins although a valid one came
    // before it.
    const ParseCase cases[] = {
        {{}, Action::kRun, false, ""},
        {{"--report-shown"}, Action::kRun, true, ""},
        {{"--help"}, Action::kHelp, false, ""},
        {{"-h"}, Action::kHelp, false, ""},
        {{"--version"}, Action::kVersion, false, ""},
        {{"--version", "--help"}, Action::kVersion, false, ""},
        {{"--manpage"}, Action::kManPage, false, ""},
        {{"--verbose"}, Action::kUsageError, false, "unknown option '--verbose'"},
        {{"--help", "-x"}, Action::kUsageError, false, "unknown option '-x'"},
        {{"profile.ini"}, Action::kUsageError, false, "unexpected argument 'profile.ini'"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed
    // arguments tell which row failed.
    for (const ParseCase& c : cases) {
        const SetupCommandLine line = ParseSetupCommandLine(c.args);
        EXPECT_EQ(line.action, c.action) << ::testing::PrintToString(c.args);
        EXPECT_EQ(line.reportShown, c.reportShown) << ::testing::PrintToString(c.args);
        EXPECT_EQ(line.error, c.error) << ::testing::PrintToString(c.args);
    }
}

// No platform and no display: as on a server or over ssh without X forwarding.
const std::vector<std::string> kNoDisplay = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};

TEST(SetupCommandLine, HelpAndVersionNeedNoDisplay) {
    const test::ProgramRun help = test::RunProgram(KAVRIM_SETUP_PATH, {"--help"}, kNoDisplay);
    EXPECT_EQ(help.exitCode, 0) << help.err;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the usage
    // line must come first, and more help text may follow it. The version output below is compared
    // whole.
    EXPECT_EQ(help.out.rfind(SetupUsageLine() + "\n", 0), 0u) << help.out;
    const test::ProgramRun version = test::RunProgram(KAVRIM_SETUP_PATH, {"--version"}, kNoDisplay);
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "kavrim-setup " + std::string(ProductVersionText()) + "\n");
}

TEST(SetupCommandLine, UnknownOptionIsRefusedWithTheUsageLine) {
    const test::ProgramRun run = test::RunProgram(KAVRIM_SETUP_PATH, {"--frobnicate"}, kNoDisplay);
    EXPECT_EQ(run.exitCode, 1);
    // The whole error stream is compared, so a stray line from the window system would fail the
    // test too. Exit code 1 marks a usage error, as against 2 for a missing display.
    EXPECT_EQ(run.err, "kavrim-setup: unknown option '--frobnicate'\n" + SetupUsageLine() + "\n");
}

TEST(SetupCommandLine, WithoutADisplayItSaysSoAndExitsWithTwo) {
    const test::ProgramRun none = test::RunProgram(KAVRIM_SETUP_PATH, {}, kNoDisplay);
    EXPECT_EQ(none.exitCode, 2) << none.err;
    EXPECT_NE(none.err.find("no display to open the window on"), std::string::npos) << none.err;
    // A display that is named but not there: the window system's own complaint, no core dump.
    const test::ProgramRun unreachable = test::RunProgram(
        KAVRIM_SETUP_PATH, {}, {"QT_QPA_PLATFORM=", "DISPLAY=:97", "WAYLAND_DISPLAY="});
    // This relies on no X server running as display :97; with one there, the program would not
    // take the failure path.
    EXPECT_EQ(unreachable.exitCode, 2) << unreachable.err;
    EXPECT_NE(unreachable.err.find("kavrim-setup: cannot start the window system"),
              std::string::npos)
        << unreachable.err;
}

TEST(SetupCommandLine, ManualPageNamesEveryOption) {
    std::ostringstream page;
    // A made-up version is passed in, so the expected header does not change with the product's
    // own version.
    WriteManPage(page, SetupManPage(), "1.2.3");
    const std::string text = page.str();
    EXPECT_EQ(text.rfind(".TH KAVRIM-SETUP 1 \"\" \"kavrim-setup 1.2.3\"", 0), 0u) << text;
    // In roff a minus sign is written "\-", hence the doubled backslashes here. The trailing
    // newline requires the option to stand alone on its .B line.
    for (const char* option : {"\\-\\-help", "\\-\\-version", "\\-\\-report\\-shown"}) {
        EXPECT_NE(text.find(std::string(".B ") + option + "\n"), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace kavrim::ui
