// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sim/SimOptions.h"

namespace kavrim::sim {
namespace {

// Takes the arguments by value so that a test can write them as a braced list; the program name is
// not among them.
ParsedOptions Parse(std::vector<std::string> args) {
    return ParseSimOptions(args);
}

TEST(SimOptionsTest, DefaultsServeTcpOnPort5020WithoutFaults) {
    const ParsedOptions parsed = Parse({});
    ASSERT_TRUE(parsed.options.has_value());
    EXPECT_TRUE(parsed.options->serveTcp);
    EXPECT_EQ(parsed.options->tcpPort, 5020);
    EXPECT_FALSE(parsed.options->servePty);
    // The address has no default here: it stays unset, which can be told apart from one given on
    // the command line.
    EXPECT_FALSE(parsed.options->modbusAddress.has_value());
    EXPECT_EQ(parsed.options->faults.dropEvery, 0u);
    EXPECT_EQ(parsed.options->faults.closeAfter, 0u);
}

TEST(SimOptionsTest, TakesEveryOptionWithItsValue) {
    // Mixes the two spellings, "--state=s.json" in one argument and "--trace" with its value in
    // the next, so both have to work side by side.
    const ParsedOptions parsed = Parse({"--tcp-port",
                                        "0",
                                        "--pty",
                                        "--state=s.json",
                                        "--trace",
                                        "t.jsonl",
                                        "--address",
                                        "247",
                                        "--drop-every",
                                        "3",
                                        "--corrupt-crc-every=4",
                                        "--split-answers",
                                        "50",
                                        "--busy-writes",
                                        "2",
                                        "--close-after",
                                        "7",
                                        "--seed",
                                        "9",
                                        "--baud",
                                        "115200",
                                        "--turnaround=3"});
    ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
    const SimOptions& o = *parsed.options;
    // Port 0 is a valid value and must not be mistaken for a missing one.
    EXPECT_EQ(o.tcpPort, 0);
    EXPECT_TRUE(o.servePty);
    EXPECT_EQ(o.stateFile, "s.json");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    // 247 is the highest address allowed; 248 is among the refused cases below.
    EXPECT_EQ(o.modbusAddress, 247);
    EXPECT_EQ(o.faults.dropEvery, 3u);
    EXPECT_EQ(o.faults.corruptCrcEvery, 4u);
    EXPECT_EQ(o.faults.splitAnswersMs, 50u);
    EXPECT_EQ(o.faults.busyWrites, 2u);
    EXPECT_EQ(o.faults.closeAfter, 7u);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.ptyPace.baud, 115200u);
    // The option is given in milliseconds and stored in microseconds, so 3 becomes 3000.
    EXPECT_EQ(o.ptyPace.turnaroundUs, 3000u);
}

// Arguments that must be refused and a piece of the error they must give. The piece need not be
// the whole message, so some cases check only the range or the option's name.
struct BadCase {
    std::vector<std::string> args;
    const char* says;
};

TEST(SimOptionsTest, RefusesBadOptionsWithOneLine) {
    // Numbers are tried just outside their limits, such as 65536 for a port and 0 and 248 for an
    // address, and "12ab" shows that trailing letters spoil a number. The cases for a zero baud
    // rate and for the turnaround include --pty, since --baud without it is refused for that
    // reason instead.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--tcp-port"}, "--tcp-port needs a value"},
        {{"--tcp-port", "65536"}, "--tcp-port must be a whole number 0..65535"},
        {{"--tcp-port", "12ab"}, "not '12ab'"},
        {{"--address", "0"}, "--address must be a whole number 1..247"},
        {{"--address", "248"}, "1..247"},
        {{"--drop-every", "-1"}, "--drop-every"},
        {{"--seed", "-1"}, "--seed must be a whole number 0.."},
        {{"--pty=yes"}, "--pty takes no value"},
        {{"--no-tcp"}, "nothing to serve"},
        {{"--baud", "9600"}, "--baud paces the pseudo-terminal: it needs --pty"},
        {{"--pty", "--baud", "0"}, "--baud must be a whole number 1.."},
        {{"--pty", "--turnaround", "5"}, "--turnaround needs --baud"},
    };
    for (const BadCase& c : cases) {
        const ParsedOptions parsed = Parse(c.args);
        // The first argument labels a failure, so every case needs at least one.
        EXPECT_FALSE(parsed.options.has_value()) << c.args[0];
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << parsed.error;
        // The caller prints the error as a single line, so it must not hold a line end of its own.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
    }
}

TEST(SimOptionsTest, HelpWinsAndListsEveryOption) {
    // Help is reported although an unknown option follows it, so a bad argument does not hide the
    // help.
    EXPECT_TRUE(Parse({"--pty", "--help", "--bogus"}).help);
    const std::string help = SimHelpText();
    for (const char* option : {"--tcp-port", "--no-tcp", "--pty", "--state", "--trace", "--address",
                               "--drop-every", "--corrupt-crc-every", "--split-answers",
                               "--busy-writes", "--close-after", "--seed", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The help also explains the state file, so its main keys and the environment variable for the
    // device password are looked for too.
    for (const char* key : {"input_registers", "event_journal", "channels", "device_password",
                            "KAVRIM_SIM_DEVICE_PASSWORD", "fixed_time"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace kavrim::sim
