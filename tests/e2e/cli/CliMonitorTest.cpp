// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli monitor against the stand-in detector: counted polls, the CSV log, and Ctrl-C.
#include <signal.h>

#include <algorithm>
#include <regex>

#include "core/base/Cp1251.h"
#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

const std::regex kPollLine(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}(  \| \d: [^|]*){5}  \| .*)");
const std::regex kLogLine(
    R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}(;-?\d+\.\d{4}){5};;;-?\d+\.\d;\d+\.\d;\d+;[^;]+;\d+;-?\d+\.\d)");

TEST_P(CliAgainstSim, MonitorCountPrintsThatManyPollsAndLogsThemAsMelog) {
    StartSim();
    const ProgramRun run = Cli({"monitor", "--count", "3", "--csv", File("melog.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kPollLine)) << line;
    }

    const std::string bytes = ReadFile(File("melog.csv"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
              static_cast<long>(SplitLines(bytes, "\r\n").size()));
    const std::vector<std::string> log = SplitLines(Cp1251ToUtf8(bytes), "\r\n");
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0],
              "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;Температура;"
              "Влажность;Давление;Состояние;Напряжение;Температура");
    // Five polled channels, two empty ones, then the environment and the battery.
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_TRUE(std::regex_match(log[i], kLogLine)) << log[i];
    }
}

TEST_P(CliAgainstSim, CtrlCDuringMonitorStopsItAndFreesTheLink) {
    StartSim();
    const auto cli = StartCli({"monitor"});
    std::string line;
    ASSERT_TRUE(cli->ReadLine(line, 30'000));
    EXPECT_TRUE(std::regex_match(line, kPollLine)) << line;

    cli->Signal(SIGINT);
    const ProgramRun run = cli->Wait(30'000);
    // Ended by its own hand (not by the signal), after stopping the worker; Ctrl-C is the way
    // monitoring without --count ends, so it is no error.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The link is closed: the detector serves the next program on it.
    const ProgramRun next = Cli({"identify"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

}  // namespace
}  // namespace kavrim::e2e
