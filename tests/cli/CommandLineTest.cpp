// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's command line in-process: the global options, each command's arguments and
// options from the command table, the help made from it, and every usage error that ends a run
// before (or when) the link is opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandArgs.h"
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "cli/InProcessCli.h"
#include "cli/RunCommandLine.h"
#include "core/base/Version.h"
#include "support/TemporaryFolder.h"

namespace kavrim::cli {
namespace {

// Runs whole command lines in-process through RunCli and checks the exit code, stdout and stderr,
// then checks the two parsing steps by themselves. UsageCase rows drive the failing runs:
// UsageFiles makes the profiles they need, and Resolve puts their paths into the arguments.
// ArgsCase rows drive CommandArgs::Parse, which sorts the arguments of one command, and the last
// test drives ParseCommandLine, which separates the link options from the command's words.
// Commands are looked up with FindCommand, so a change to their arguments or options can show up
// here.
const Command& CommandNamed(std::vector<std::string> words) {
    std::size_t argsBegin = 0;
    const Command* command = FindCommand(words, argsBegin);
    EXPECT_NE(command, nullptr);
    return *command;
}

// Files the cases name as "@name", made in a folder of their own.
class UsageFiles {
  public:
    // no-groups.ini turns ten write switches off, which must leave nothing to write, while
    // no-commons.ini turns off only WrDevCommons, the group that --serial and --verification-date
    // need.
    UsageFiles() {
        test::WriteFile(dir_.File("no-groups.ini"),
                        "[Profile]\nWrDevCommons=0\nWrDevChannels=0\nWrDevSound=0\nWrDevScreen=0\n"
                        "WrDevModbus=0\nWrDevGnss=0\nWrDevWiFi=0\nWrDevIp=0\nWrDevMqtt=0\n"
                        "WrDevLoRa=0\n");
        test::WriteFile(dir_.File("no-commons.ini"), "[Profile]\nWrDevCommons=0\n[Device]\n");
        // Files that say nothing of what a write takes from them.
        test::WriteFile(dir_.File("empty.ini"), "");
        test::WriteFile(dir_.File("switches-only.ini"), "[Profile]\nWrSensor=1\n");
        test::WriteFile(dir_.File("foreign.ini"), "[Settings]\nColour=blue\n");
        // 2 << 20 is 2097152 characters, twice the 1048576 bytes that the expected message names
        // as the limit.
        test::WriteFile(dir_.File("huge.ini"), "[Profile]\n" + std::string(2 << 20, 'x') + "\n");
    }
    // Replaces an argument with a leading '@' by a path in dir_: "@empty.ini" becomes the path of
    // empty.ini there. Only the first character is looked at, so a text such as "@IRID" is turned
    // into a path as well; other arguments pass unchanged.
    std::vector<std::string> Resolve(const std::vector<std::string>& args) const {
        std::vector<std::string> resolved;
        for (const std::string& arg : args) {
            resolved.push_back(arg.rfind("@", 0) == 0 ? dir_.File(arg.substr(1)) : arg);
        }
        return resolved;
    }

  private:
    test::TemporaryFolder dir_;
};

const std::string kProfile = std::string(KAVRIM_TEST_DATA_DIR) + "/device-write-profile.ini";

// One failing run. The name becomes part of the test's name, for which GoogleTest accepts only
// letters, digits and underscores and wants no duplicates; errorPart need only occur somewhere in
// the message.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* errorPart;
};

class CliUsage : public ::testing::TestWithParam<UsageCase> {};

// Every case ends with its exit code and one line "kavrim-cli: error: ..." on stderr; the link
// of the cases that get that far refuses connections (exit code 2).
TEST_P(CliUsage, EndsWithOneClearLine) {
    const UsageCase& c = GetParam();
    // Must live until RunCli has returned, as the arguments point into its folder.
    const UsageFiles files;
    const CliRun run = RunCli(files.Resolve(c.args));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // An error must leave stdout empty, so that a caller reading results gets nothing to parse.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.errorPart), std::string::npos) << run.err;
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(run.err.rfind("kavrim-cli: error: ", 0), 0u) << run.err;
    // Exactly one line break is allowed, also where the refused argument itself holds one, as in
    // TwoLinesInOne.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Expands to two list items. Nothing is expected to listen on port 1 of the local host, so a
// command line that passes the earlier checks ends with exit code 2 instead of reaching a
// detector.
#define LINK "--tcp", "127.0.0.1:1"
#define WRITE LINK, "device", "write"

// Code 1 stands for a refused command line or profile, 2 for a link that is absent or cannot be
// opened, and 4 for the trace file. As LINK would give 2, a case with it that expects 1 also shows
// that the check comes before connecting. Several values sit just past a limit: COUNT 126 against
// 1..125, 0x10000 as the first value beyond 16 bits, 100000000 as the first number with nine
// digits, 2025-02-29 in a year without that day. EmptyProfile and EmptyProfileWithDefaultsAllowed
// use the same file, and only --allow-defaults moves the result from 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(
        // Global options and the command name.
        UsageCase{"UnknownCommand", {LINK, "frobnicate"}, 1, "unknown command 'frobnicate'"},
        UsageCase{"NoLink", {"modbus", "read", "0", "1"}, 2, "no link given"},
        UsageCase{"TwoLinks", {"--tcp", "a", "--serial", "b", "send", "@IRID"}, 1, "one link"},
        UsageCase{"BadPort", {"--tcp", "127.0.0.1:99999", "send", "@IRID"}, 1, "HOST:PORT"},
        UsageCase{"PortZero", {"--tcp", "127.0.0.1:0", "send", "@IRID"}, 1, "HOST:PORT"},
        UsageCase{"TcpWithoutValue", {"send", "@IRID", "--tcp"}, 1, "--tcp needs a value"},
        UsageCase{"TraceWithoutFile", {LINK, "identify", "--trace"}, 1, "--trace needs a file"},
        UsageCase{"TraceNotWritable",
                  {LINK, "--trace", "/nonexistent-folder/trace.txt", "identify"},
                  4,
                  "cannot write the trace file '/nonexistent-folder/trace.txt'"},
        // Arguments and options from the command table.
        UsageCase{"MissingCount",
                  {LINK, "modbus", "read", "0"},
                  1,
                  "missing COUNT (usage: modbus read ADDR COUNT [--json])"},
        UsageCase{"MissingWords", {LINK, "modbus", "write", "0"}, 1, "missing WORD"},
        UsageCase{"ExtraArgument", {LINK, "identify", "now"}, 1, "unexpected 'now'"},
        UsageCase{"UnknownOption",
                  {LINK, "journal", "events", "--xml"},
                  1,
                  "unknown option '--xml' (usage: journal events [--csv FILE] [--json] [--new])"},
        UsageCase{"UnknownGlobalOption", {LINK, "-x"}, 1, "unknown option '-x'"},
        UsageCase{"UnknownOptionAlone", {"--frobnicate"}, 1, "unknown option '--frobnicate'"},
        UsageCase{"UnknownSubcommand",
                  {LINK, "journal", "frobnicate"},
                  1,
                  "unknown command 'journal frobnicate' (journal has: events, measurements, "
                  "clear)"},
        UsageCase{"BadIpv6", {"--tcp", "[::1:5020", "send", "@IRID"}, 1, "[IPV6]:PORT"},
        UsageCase{"Ipv6PortMissing", {"--tcp", "[::1]:", "send", "@IRID"}, 1, "[IPV6]:PORT"},
        UsageCase{"OptionWithoutValue", {LINK, "monitor", "--csv"}, 1, "--csv needs a value"},
        UsageCase{"CountNotANumber", {LINK, "monitor", "--count", "5x"}, 1, "--count takes"},
        UsageCase{"CountZero", {LINK, "monitor", "--count", "0"}, 1, "--count takes"},
        UsageCase{"NoJournalChosen", {LINK, "journal", "clear"}, 1, "choose the journals"},
        // Values of the raw commands.
        UsageCase{"CountTooLarge", {LINK, "modbus", "read", "0", "126"}, 1, "COUNT must be 1..125"},
        UsageCase{"AddressTooLarge", {LINK, "modbus", "read", "0x10000", "1"}, 1, "ADDR must be"},
        UsageCase{"BadWord", {LINK, "modbus", "write", "0", "0x10000"}, 1, "WORD must be"},
        UsageCase{"EmptyText", {LINK, "send", ""}, 1, "TEXT is empty"},
        UsageCase{"TwoLinesInOne", {LINK, "send", "@IRID\r\n@IRID"}, 1, "one line"},
        // Links that cannot be opened.
        UsageCase{"NothingListens", {LINK, "send", "@IRID"}, 2, "cannot connect to 127.0.0.1:1"},
        UsageCase{"MissingSerialDevice",
                  {"--serial", "/dev/kavrim-none", "send", "@IRID"},
                  2,
                  "cannot open serial device '/dev/kavrim-none'"},
        UsageCase{"SerialShortName",
                  {"--serial", "kavrim-none", "send", "@IRID"},
                  2,
                  "cannot open serial device '/dev/kavrim-none'"},
        UsageCase{"NotASerialDevice",
                  {"--serial", "/dev/null", "send", "@IRID"},
                  2,
                  "cannot open serial device '/dev/null'"},
        // device write: its profile and the values of its options.
        UsageCase{"NoProfile", {WRITE}, 1, "missing PROFILE.ini"},
        UsageCase{"TwoProfiles", {WRITE, kProfile, kProfile}, 1, "unexpected '"},
        UsageCase{"MissingProfile", {WRITE, "@absent.ini"}, 1, "no such file"},
        UsageCase{"DirectoryAsProfile", {WRITE, KAVRIM_TEST_DATA_DIR}, 1, "not a regular file"},
        UsageCase{
            "UnknownWriteOption", {WRITE, kProfile, "--force"}, 1, "unknown option '--force'"},
        UsageCase{"SerialWithoutValue", {WRITE, kProfile, "--serial"}, 1, "--serial needs a value"},
        UsageCase{"SerialZero", {WRITE, kProfile, "--serial", "0"}, 1, "--serial takes"},
        UsageCase{
            "SerialTooLarge", {WRITE, kProfile, "--serial", "100000000"}, 1, "--serial takes"},
        UsageCase{"SerialNotDigits", {WRITE, kProfile, "--serial", "12a"}, 1, "--serial takes"},
        UsageCase{"SerialNegative", {WRITE, kProfile, "--serial", "-5"}, 1, "--serial takes"},
        UsageCase{"SerialHex", {WRITE, kProfile, "--serial", "0x10"}, 1, "--serial takes"},
        UsageCase{"DateNotReal",
                  {WRITE, kProfile, "--verification-date", "2025-02-29"},
                  1,
                  "--verification-date takes"},
        UsageCase{"DateMonth13",
                  {WRITE, kProfile, "--verification-date", "2025-13-01"},
                  1,
                  "--verification-date takes"},
        UsageCase{"DateShortFields",
                  {WRITE, kProfile, "--verification-date", "2025-2-3"},
                  1,
                  "--verification-date takes"},
        UsageCase{"DateDotted",
                  {WRITE, kProfile, "--verification-date", "28.02.2025"},
                  1,
                  "--verification-date takes"},
        UsageCase{"DateBeforeTheDetectorsYears",
                  {WRITE, kProfile, "--verification-date", "1969-12-31"},
                  1,
                  "--verification-date takes"},
        UsageCase{"DateAfterTheDetectorsYears",
                  {WRITE, kProfile, "--verification-date", "2226-01-01"},
                  1,
                  "--verification-date takes"},
        UsageCase{"NothingToWrite", {WRITE, "@no-groups.ini"}, 1, "nothing to write"},
        UsageCase{"EmptyProfile", {WRITE, "@empty.ini"}, 1, "has no [Profile] section"},
        UsageCase{"ForeignProfile", {WRITE, "@foreign.ini"}, 1, "has no [Profile] section"},
        UsageCase{"NoDeviceSection", {WRITE, "@switches-only.ini"}, 1, "has no [Device] section"},
        UsageCase{"SensorWriteOfAnEmptyProfile",
                  {LINK, "sensor", "write", "2", "@empty.ini"},
                  1,
                  "has no [Profile] section"},
        UsageCase{"SensorWriteWithoutItsSensorSection",
                  {LINK, "sensor", "write", "2", "@switches-only.ini"},
                  1,
                  "has no [ProfileSensor_1] section"},
        UsageCase{"ProfileTooLarge", {WRITE, "@huge.ini"}, 1, "larger than 1048576 bytes"},
        // Defaults allowed: the file passes and the link is tried.
        UsageCase{"EmptyProfileWithDefaultsAllowed",
                  {WRITE, "@empty.ini", "--allow-defaults"},
                  2,
                  "cannot connect"},
        UsageCase{"SerialWithoutItsGroup",
                  {WRITE, "@no-commons.ini", "--serial", "42"},
                  1,
                  "WrDevCommons"},
        UsageCase{"DateWithoutItsGroup",
                  {WRITE, "@no-commons.ini", "--verification-date", "2025-01-01"},
                  1,
                  "WrDevCommons"}),
    [](const auto& usage) { return std::string(usage.param.name); });

#undef WRITE
#undef LINK

// Neither option comes with a link, yet both runs must end with 0, unlike the NoLink case, which
// ends with 2.
TEST(CliCommandLine, VersionAndHelpNeedNoLink) {
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kavrim-cli " + std::string(ProductVersionText()) + "\n");

    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    // Every command with its arguments, every option of every command with its help, once.
    for (const Command& command : Commands()) {
        const std::string usage = UsageLine(command);
        // Cuts the usage at its first optional part: "modbus read ADDR COUNT [--json]" is searched
        // as "modbus read ADDR COUNT". Without " [" find returns npos and substr keeps the whole
        // line.
        EXPECT_NE(help.out.find(usage.substr(0, usage.find(" ["))), std::string::npos) << usage;
        EXPECT_NE(help.out.find(command.summary), std::string::npos) << command.summary;
        for (const OptionSpec& option : command.options) {
            // The search is for the help text, not the name: --serial exists both as a link option
            // and in device write, so finding its name alone would prove little.
            EXPECT_NE(help.out.find(option.help), std::string::npos) << option.name;
        }
    }
    for (const OptionSpec& option : GlobalOptions()) {
        EXPECT_NE(help.out.find(option.help), std::string::npos) << option.name;
    }

    // Without a command the help goes to stderr with the usage exit code.
    const CliRun bare = RunCli({});
    EXPECT_EQ(bare.exitCode, 1);
    EXPECT_EQ(bare.out, "");
    // The text must equal that of --help exactly; only the stream and the exit code differ.
    EXPECT_EQ(bare.err, help.out);
}

// --help after a command must answer without a link and with that command's page only: its usage
// line comes first, one of its own switches is mentioned, and another command is absent.
TEST(CliCommandLine, CommandHelpIsTheCommandsOwn) {
    const CliRun run = RunCli({"device", "write", "--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: kavrim-cli [LINK OPTIONS] " +
                                UsageLine(CommandNamed({"device", "write"})) + "\n",
                            0),
              0u)
        << run.out;
    EXPECT_NE(run.out.find("WrDevCommons"), std::string::npos);
    EXPECT_EQ(run.out.find("journal events"), std::string::npos);
}

// One set of arguments that CommandArgs must accept. positional has to match in full and in order,
// while options are looked up one by one, so an option left out of that list goes unchecked.
struct ArgsCase {
    const char* name;
    std::vector<std::string> words;  // the command
    std::vector<std::string> args;
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
};

class CliCommandArgs : public ::testing::TestWithParam<ArgsCase> {};

// Positional arguments and options in any order; an option's value is the next argument
// whatever it looks like.
TEST_P(CliCommandArgs, SortsArgumentsAndOptions) {
    const ArgsCase& c = GetParam();
    CommandArgs args;
    std::string error;
    // ASSERT ends the case here, as the checks below mean nothing after a failed parse.
    ASSERT_TRUE(args.Parse(CommandNamed(c.words), c.args, error)) << error;
    EXPECT_EQ(args.Positional(), c.positional);
    for (const auto& [option, value] : c.options) {
        EXPECT_TRUE(args.Has(option)) << option;
        EXPECT_EQ(args.Value(option), value) << option;
    }
    // No case gives this option, so a Has that answers true for everything would be caught.
    EXPECT_FALSE(args.Has("--not-an-option"));
}

// In OptionsAround "-5" follows --serial and is taken as its value although it starts like an
// option, which leaves only p.ini as positional. Parse does not judge the value; the same -5 is
// refused in the SerialNegative case of a full run. LastValueWins gives --count 1 and then 2, and
// expects 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliCommandArgs,
    ::testing::Values(
        ArgsCase{"Plain", {"modbus", "read"}, {"0x3116", "8"}, {"0x3116", "8"}, {}},
        ArgsCase{"OneOrMore", {"modbus", "write"}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}, {}},
        ArgsCase{"OptionsAround",
                 {"device", "write"},
                 {"--serial", "-5", "p.ini", "--json"},
                 {"p.ini"},
                 {{"--serial", "-5"}, {"--json", ""}}},
        ArgsCase{"FlagsOnly",
                 {"journal", "clear"},
                 {"--measurements", "--events"},
                 {},
                 {{"--events", ""}, {"--measurements", ""}}},
        ArgsCase{"LastValueWins",
                 {"monitor"},
                 {"--count", "1", "--count", "2"},
                 {},
                 {{"--count", "2"}}}),
    [](const auto& c) { return std::string(c.param.name); });

// Link options may stand after the command, except those that the command has itself.
TEST(CliCommandLine, GlobalOptionsAfterTheCommand) {
    // The callback tells ParseCommandLine which options belong to the command. For device write it
    // claims --serial, so --serial 42 stays among the words, while --fast, --tcp with its value
    // and -vv are taken out as global options.
    const ParsedCommandLine parsed = ParseCommandLine(
        {"device", "write", "p.ini", "--serial", "42", "--fast", "--tcp", "10.0.0.1:5020", "-vv"},
        [](const std::vector<std::string>& words, const std::string& option) {
            std::size_t argsBegin = 0;
            const Command* command = FindCommand(words, argsBegin);
            // Words that name no command claim no option; testing the pointer first keeps a null
            // command from being followed.
            return command != nullptr && FindOption(command->options, option) != nullptr;
        });
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const CommandLine& line = *parsed.commandLine;
    EXPECT_EQ(line.words, (std::vector<std::string>{"device", "write", "p.ini", "--serial", "42"}));
    EXPECT_TRUE(line.link.fast);
    EXPECT_EQ(line.link.kind, LinkOptions::Kind::kTcp);
    EXPECT_EQ(line.link.host, "10.0.0.1");
    EXPECT_EQ(line.link.port, 5020);
    // Both letters of -vv count.
    EXPECT_EQ(line.verbosity, 2);
}

}  // namespace
}  // namespace kavrim::cli
