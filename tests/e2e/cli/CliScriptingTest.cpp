// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts rely on, against the stand-in detector: --json of every command that reads
// something, JSON Lines of monitor and loop, the link without options, short device names, the
// exit codes of an unwritable file and of an interruption, the missing defaults file.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// ISO 8601 with the offset.
const std::regex kIsoTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");

// Parses with exceptions turned off: text that is not JSON gives a discarded value, which fails
// the check and prints the output instead of throwing out of the test.
Json ParsedJson(const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const Json json = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << run.out;
    return json;
}

// Each line one object of JSON Lines.
std::vector<Json> JsonLines(const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<Json> objects;
    for (const std::string& line : SplitLines(run.out)) {
        // A line that does not parse becomes a discarded value, which is no object, so the one
        // check below covers both broken JSON and a wrong kind of value.
        objects.push_back(Json::parse(line, nullptr, false));
        EXPECT_TRUE(objects.back().is_object()) << line;
    }
    return objects;
}

// The type is tested first because get<std::string>() throws on a value that is not a string, such
// as null.
bool IsIsoTime(const Json& value) {
    return value.is_string() && std::regex_match(value.get<std::string>(), kIsoTime);
}

// A suite name of its own lets these tests be instantiated for one link only; they are about
// output and options, which do not need a run over each link.
class CliScripting : public CliAgainstSim {
  protected:
    // Channel 1 an electrochemical module, channel 2 a semiconductor one with an internal log.
    void StartWithModules() {
        // The log lines are what the sensor log test reads back: a header with three codes, then
        // two records, the first with a blank middle field.
        StartSim({{"channels",
                   Json::array({{{"channel", 1}, {"module", {{"type", "Elchem"}}}},
                                {{"channel", 2},
                                 {"module",
                                  {{"type", "Semi"},
                                   {"values", {{"LP", "3,0,5,19"}}},
                                   {"intlog_lines", {"LOG;3;0;5", "1.5; ;2.5", "2;1;3"}}}}}})}});
    }
};

INSTANTIATE_TEST_SUITE_P(Links, CliScripting, ::testing::Values(true),
                         [](const auto&) { return "Tcp"; });

TEST_P(CliScripting, DetectorCommandsPrintJson) {
    StartSim();
    const Json identity = ParsedJson(Cli({"identify", "--json"}));
    EXPECT_TRUE(identity["identifier"].is_number()) << identity;
    EXPECT_EQ(identity["dev_eui"], "00A1B2C3D4E5F607") << identity;

    const Json registers = ParsedJson(Cli({"modbus", "read", "0x3116", "4", "--json"}));
    // The address is a JSON number here, 12566 for 0x3116, not the hexadecimal text of the plain
    // output.
    EXPECT_EQ(registers["address"], 0x3116);
    ASSERT_EQ(registers["registers"].size(), 4u) << registers;
    EXPECT_TRUE(registers["registers"][0].is_number_unsigned());

    const Json answer = ParsedJson(Cli({"send", "@IRID", "--json"}));
    EXPECT_EQ(answer["command"], "@IRID");
    EXPECT_TRUE(answer["answer"].is_string()) << answer;

    const Json events = ParsedJson(Cli({"journal", "events", "--json"}));
    // The size is asserted before the loop, since an empty array would pass the checks of the
    // records without running them.
    ASSERT_EQ(events.size(), 40u);
    for (const Json& record : events) {
        EXPECT_TRUE(IsIsoTime(record["time"])) << record;
        EXPECT_TRUE(record["code"].is_number()) << record;
        EXPECT_TRUE(record["message"].is_string()) << record;
    }

    const Json measurements = ParsedJson(Cli({"journal", "measurements", "--json"}));
    ASSERT_EQ(measurements.size(), 40u);
    // A record may have no channels, and then the inner loop checks nothing. The flag demands that
    // at least one reading in the whole journal was looked at.
    bool anyReading = false;
    for (const Json& record : measurements) {
        EXPECT_TRUE(IsIsoTime(record["time"])) << record;
        for (const Json& channel : record["channels"]) {
            EXPECT_TRUE(channel["channel"].is_number()) << channel;
            // A channel without a number must still be listed, with null as its value.
            EXPECT_TRUE(channel["value"].is_number() || channel["value"].is_null()) << channel;
            EXPECT_TRUE(channel["unit"].is_string()) << channel;
            anyReading = true;
        }
    }
    EXPECT_TRUE(anyReading) << measurements;

    // Monitor prints one object per poll and not one array, so a script can use each line as it
    // arrives; two polls must give two lines.
    const std::vector<Json> polls = JsonLines(Cli({"monitor", "--count", "2", "--json"}));
    ASSERT_EQ(polls.size(), 2u);
    for (const Json& poll : polls) {
        EXPECT_TRUE(IsIsoTime(poll["time"])) << poll;
        // Asserted, because the next line takes the first element.
        ASSERT_FALSE(poll["channels"].empty()) << poll;
        EXPECT_EQ(poll["channels"][0]["channel"], 1) << poll;
        EXPECT_TRUE(poll["temperature"].is_number()) << poll;
    }
}

TEST_P(CliScripting, SensorCommandsPrintJson) {
    StartWithModules();
    const Json set =
        ParsedJson(Cli({"sensor", "set", "1", "K", "1.5", "2", "3", "4", "5", "--json"}));
    // The answer repeats what was set. Numbers compare by value whether they are integers or
    // fractions, so 2 equals 2.0 here.
    EXPECT_EQ(set, Json({{"channel", 1}, {"code", "K"}, {"values", {1.5, 2, 3, 4, 5}}}));
    const Json get = ParsedJson(Cli({"sensor", "get", "1", "K", "--json"}));
    // Reading the coefficients back must give the same object as setting them, so a script can
    // compare the two answers directly.
    EXPECT_EQ(get, set);
    const Json calibrated = ParsedJson(Cli({"sensor", "calibrate", "1", "C1", "0.5", "--json"}));
    EXPECT_EQ(calibrated, Json({{"channel", 1}, {"code", "C1"}, {"values", {0.5}}}));

    const Json log = ParsedJson(Cli({"sensor", "log", "2", "--json"}));
    // The header's codes 3, 0 and 5 become the three names in that order. In the records the blank
    // field of "1.5; ;2.5" becomes null instead of being dropped, which keeps every value under
    // its own name.
    EXPECT_EQ(log, Json({{"channel", 2},
                         {"names", {"V на нагревателе", "нет", "R датчика"}},
                         {"records", {{1.5, nullptr, 2.5}, {2, 1, 3}}}}));

    const std::vector<Json> points = JsonLines(
        Cli({"loop", "1", "--values", "dt,pv", "--period", "0", "--count", "2", "--json"}));
    ASSERT_EQ(points.size(), 2u);
    for (const Json& point : points) {
        EXPECT_TRUE(IsIsoTime(point["time"])) << point;
        // The values asked for come back under the same names: dt as a single number, pv as an
        // array.
        EXPECT_TRUE(point["values"]["dt"].is_number()) << point;
        EXPECT_TRUE(point["values"]["pv"].is_array()) << point;
    }
}

// Where the desktop tool works, kavrim-cli works without a link option.
TEST_P(CliScripting, TakesTheLinkFromTheVariableOrTheDesktopToolsSettings) {
    StartSim();
    const std::string port = std::to_string(SimTcpPort());
    // With -v the command also reports where the link came from. This run is made before the
    // settings file below is written, so only the variable can supply the link.
    const ProgramRun fromVariable =
        CliWithoutLink({"-v", "identify"}, {"KAVRIM_LINK=tcp:127.0.0.1:" + port});
    EXPECT_EQ(fromVariable.exitCode, 0) << fromVariable.err;
    EXPECT_NE(fromVariable.err.find("link tcp 127.0.0.1:" + port + " (from KAVRIM_LINK)"),
              std::string::npos)
        << fromVariable.err;

    std::filesystem::create_directories(File("config") + "/Kavrim");
    // The address is stored as one decimal number: 2130706433 is 0x7F000001, that is 127.0.0.1.
    // The run that follows is given no KAVRIM_LINK, so the link has to come from this file.
    WriteFile(File("config") + "/Kavrim/kavrim-setup.ini",
              "[Connection]\nType=1\nIP=2130706433\nIpPort=" + port + "\n");
    const ProgramRun fromSettings = CliWithoutLink({"identify"}, {});
    EXPECT_EQ(fromSettings.exitCode, 0) << fromSettings.err;
    EXPECT_NE(fromSettings.out.find("serial_number: "), std::string::npos) << fromSettings.out;
}

TEST_P(CliScripting, AFileThatCannotBeWrittenEndsWithFour) {
    StartSim();
    // The folder is never created, so opening the file fails whatever rights the user running the
    // tests has.
    const std::string nowhere = File("no-such-folder") + "/out.csv";
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"journal", "events", "--csv", nowhere},
                                               {"monitor", "--count", "1", "--csv", nowhere}}) {
        const ProgramRun run = Cli(words);
        EXPECT_EQ(run.exitCode, 4) << words.front() << ": " << run.err;
        // The message must carry the full path as it was given, so that the user of a script sees
        // which file is meant.
        EXPECT_NE(run.err.find(nowhere), std::string::npos) << run.err;
    }
}

// Without the defaults file and with no password given, the device password is not "refused":
// it is unknown, and the message says where the defaults file was looked for.
TEST_P(CliScripting, AMissingDefaultsFileIsNamed) {
    StartSim();
    // The defaults file named here is never created, and the message has to repeat its path.
    const ProgramRun run = CliWithEnvironment(
        {"device", "write", std::string(KAVRIM_TEST_DATA_DIR) + "/device-write-profile.ini"},
        {"KAVRIM_DEVICE_PASSWORD=", "KAVRIM_DEFAULTS_FILE=" + File("absent-defaults.ini")});
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("no defaults file (looked for " + File("absent-defaults.ini") + ")"),
              std::string::npos)
        << run.err;
    // Exit code 3 is also what a wrong password gives, so only the text tells the two cases apart.
    EXPECT_EQ(run.err.find("refused"), std::string::npos) << run.err;
}

// Whether this machine has IPv6 loopback (some containers have none).
bool HasIpv6Loopback() {
    // Creating the socket is not enough: a system may support IPv6 and still have no ::1 address,
    // which only the bind shows. The port stays 0 from the zero initialisation, so the system
    // picks a free one and the probe cannot collide with a port in use.
    const int s = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (s < 0) {
        return false;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return bound;
}

TEST_P(CliScripting, ReachesADetectorOnIpv6) {
    if (!HasIpv6Loopback()) {
        // A machine without the address skips the test rather than failing it.
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    // The first argument changes nothing in the detector's state; the second goes to the program's
    // options. The brackets in the address below separate its own colons from the one before the
    // port.
    StartSim({}, {"--ipv6"});
    const std::string where = "[::1]:" + std::to_string(SimTcpPort());
    // Through the engine and through the raw master.
    const ProgramRun identify = CliWithoutLink({"-v", "--tcp", where, "--fast", "identify"}, {});
    EXPECT_EQ(identify.exitCode, 0) << identify.err;
    EXPECT_NE(identify.err.find("link tcp " + where + " (from --tcp)"), std::string::npos)
        << identify.err;
    const ProgramRun send = CliWithoutLink({"--tcp", where, "send", "@IRID"}, {});
    EXPECT_EQ(send.exitCode, 0) << send.err;
    EXPECT_FALSE(send.out.empty());
    // The same bracketed form has to be understood in the variable as well as in the option.
    const ProgramRun variable =
        CliWithoutLink({"--fast", "identify"}, {"KAVRIM_LINK=tcp:" + where});
    EXPECT_EQ(variable.exitCode, 0) << variable.err;
    // Nothing listens on the next port: the message names the address as it was given.
    const std::string closed =
        "[::1]:" + std::to_string(SimTcpPort() == 65535 ? 1 : SimTcpPort() + 1);
    // 65535 is the highest port, so port 1 stands in when there is no next one; from 40000 it
    // would simply be 40001.
    const ProgramRun refused = CliWithoutLink({"--tcp", closed, "identify"}, {});
    // A link that cannot be opened has its own exit code, 2, distinct from the 3 of a detector
    // that refuses or stays silent.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("cannot connect to " + closed), std::string::npos) << refused.err;
}

// The sample profile of the README writes as it is, into the detector and into a sensor.
TEST_P(CliScripting, TheSampleProfileWrites) {
    StartSim();
    // The path leads out of the test data to the sample file itself, so a change to the sample
    // that breaks writing it shows up here. One file has to serve both commands.
    const std::string sample = std::string(KAVRIM_TEST_DATA_DIR) + "/../../data/sample-profile.ini";
    const ProgramRun device = Cli({"device", "write", sample});
    EXPECT_EQ(device.exitCode, 0) << device.err;
    const ProgramRun sensor = Cli({"sensor", "write", "1", sample});
    EXPECT_EQ(sensor.exitCode, 0) << sensor.err;
}

// The tests that need a serial link: the pseudo-terminal stands in for the port, so this suite is
// instantiated with false only.
class CliScriptingOverPty : public CliAgainstSim {};

INSTANTIATE_TEST_SUITE_P(Links, CliScriptingOverPty, ::testing::Values(false),
                         [](const auto&) { return "Pty"; });

TEST_P(CliScriptingOverPty, SerialTakesAShortName) {
    StartSim();
    const std::string path = SimPtyPath();
    // The cut below removes exactly the five characters of "/dev/", so the path must begin with
    // them: "/dev/pts/3" is passed as "pts/3".
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;
    const ProgramRun run = CliWithoutLink({"--serial", path.substr(5), "--fast", "identify"}, {});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A command interrupted before it is done: exit 130 and one line that says what was done.
TEST_P(CliScriptingOverPty, AnInterruptedJournalReadSaysHowFarItGot) {
    // Many records and a slow line make the read last long enough for the signal to arrive before
    // it is finished.
    StartSim({{"event_journal", {{"capacity", 401}, {"records", 400}}}},
             {"--baud", "9600", "--turnaround", "20"});
    const auto cli = StartCli({"journal", "events"});
    // Interrupted once the read of the records has begun.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Watches the detector's trace instead of sleeping for a fixed time. If the eight requests do
    // not come within 20 seconds the loop ends all the same, and the checks below decide.
    while (ReadRequestTrace(File("trace.jsonl")).size() < 8 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    cli->Signal(SIGINT);
    const ProgramRun run = cli->Wait(30'000);
    EXPECT_EQ(run.exitCode, 130) << run.err;
    // No part of the journal may be printed, so a script cannot take an interrupted read for a
    // complete one.
    EXPECT_EQ(run.out, "");
    // How far the read gets varies from run to run, so a count and "nothing was done" are both
    // accepted. The expression has to match the whole error output, which rules out a second line.
    EXPECT_TRUE(std::regex_match(run.err, std::regex("kavrim-cli: interrupted: reading the event "
                                                     "journal \\((\\d+ of 400 records read|nothing "
                                                     "was done)\\)\n")))
        << run.err;
}

}  // namespace
}  // namespace kavrim::e2e
