// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's sensor and loop commands against the stand-in detector's sensor modules: what
// each prints, the files they write, and one clear error line (exit 3) for a module that refuses,
// answers garbage, answers late or is not there.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

#include "core/base/Cp1251.h"
#include "core/settings/AccessWords.h"
#include "core/settings/SettingsStore.h"
#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

using OrderedJson = nlohmann::ordered_json;

// Adds sensor modules to the parameterized fixture. The tests read and change them through further
// CLI runs, so a value written by one run is checked by a later one within the same simulator.
class CliSensors : public CliAgainstSim {
  protected:
    // Channel 1 a semiconductor sensor with a heater fault on TH, channel 2 an electrochemical
    // one, channel 3 without a module, channel 4 answering garbage, channel 5 answering late.
    void StartSensors() {
        StartSim({{"channels",
                   Json::array(
                       {{{"channel", 1}, {"module", {{"type", "Semi"}, {"faults", {{"TH", 5}}}}}},
                        {{"channel", 2}, {"module", {{"type", "Elchem"}}}},
                        {{"channel", 3}, {"module", {{"present", false}}}},
                        {{"channel", 4}, {"module", {{"garbage", true}}}},
                        {{"channel", 5}, {"module", {{"answer_delay_ms", 3000}}}}})}});
    }
    // The module's setting, as "sensor get" prints it.
    std::string Get(const std::string& channel, const std::string& code) const {
        // The check is an EXPECT because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the caller still gets whatever was printed.
        const ProgramRun run = Cli({"sensor", "get", channel, code});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    }
};

// The parameter is what UseTcp returns, so each CliSensors test runs twice, with names ending in
// Tcp for true and Pty for false.
INSTANTIATE_TEST_SUITE_P(Links, CliSensors, ::testing::Values(true, false),
                         [](const auto& link) { return link.param ? "Tcp" : "Pty"; });

// A failed command: exit 3, nothing on stdout, one error line.
void ExpectOneErrorLine(const ProgramRun& run) {
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_EQ(run.out, "");
    // rfind with position 0 can match at the start only, which makes it a prefix test.
    EXPECT_EQ(run.err.rfind("kavrim-cli: error: ", 0), 0u) << run.err;
    // Counting line feeds checks both that the line is ended and that no second one follows.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST_P(CliSensors, ReadShowsTheSensorAndItsChannelRecord) {
    StartSensors();
    ProgramRun run = Cli({"sensor", "read", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("sensor_type: Elchem\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("analyte_code: 7783-06-4\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("channel_record.substance: H2S\n"), std::string::npos) << run.out;

    run = Cli({"sensor", "read", "2", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw, and the
    // is_object check then fails with the output shown.
    const OrderedJson json = OrderedJson::parse(run.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << run.out;
    EXPECT_EQ(json["channel"], 2);
    EXPECT_EQ(json["sensor"]["sensor_type"], "Elchem");
    // Numbers of the channel record come as text that keeps its decimals, "32.0", and a threshold
    // that is not set comes as null.
    EXPECT_EQ(json["channel_record"]["upper_limit"], "32.0");
    EXPECT_TRUE(json["channel_record"]["lower_threshold_1"].is_null());
}

// A field holding an error answer: its fault flags and a line per fault message.
TEST_P(CliSensors, RereadShowsTheTypesValuesAndTheirFaults) {
    StartSensors();
    const ProgramRun run = Cli({"sensor", "reread", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "type: Semi");
    // The fault value 5 given to TH in StartSensors is 4 + 1, printed as sixteen binary digits
    // ending in 101. Two bits are set, so two message lines follow.
    const auto fault = std::find(lines.begin(), lines.end(), "TH: fault 0000000000000101");
    ASSERT_NE(fault, lines.end()) << run.out;
    // Guards the indexing below: fault[1] and fault[2] exist only if at least three lines remain
    // from the fault line on.
    ASSERT_GE(lines.end() - fault, 3);
    EXPECT_EQ(fault[1], "  Нагреватель отключен");
    EXPECT_EQ(fault[2].rfind("  ", 0), 0u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PI: 100,50,0"), lines.end()) << run.out;
}

TEST_P(CliSensors, GetSetAndCalibrate) {
    StartSensors();
    EXPECT_EQ(Get("1", "PI"), "100,50,0\n");
    EXPECT_EQ(Get("1", "TH"),
              "fault 0000000000000101\nНагреватель отключен\n"
              "Слишком высокое сопротивление нагревателя измерительного канала (обрыв)\n");

    ProgramRun run = Cli({"sensor", "set", "2", "K", "1.5", "2", "3", "4", "5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1.5,2,3,4,5\n");
    // A separate run reads the setting back, which shows that the module kept it and that the set
    // command did not merely echo its arguments.
    EXPECT_EQ(Get("2", "K"), "1.5,2,3,4,5\n");

    run = Cli({"sensor", "calibrate", "2", "C1", "0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "0.5\n");
    EXPECT_EQ(Get("2", "C1"), "0.5\n");

    // The usage errors say so before anything is sent.
    EXPECT_EQ(Cli({"sensor", "get", "2", "XX"}).exitCode, 1);
    // Exit 1 is for a command line that is refused, unlike the exit 3 that ExpectOneErrorLine
    // wants from a command that failed while running.
    EXPECT_EQ(Cli({"sensor", "set", "2", "PI", "1"}).exitCode, 1);
    EXPECT_EQ(Cli({"sensor", "set", "2", "DT", "1"}).exitCode, 1);
    EXPECT_EQ(Cli({"sensor", "get", "8", "DT"}).exitCode, 1);
    EXPECT_EQ(Cli({"sensor", "calibrate", "2", "C1"}).exitCode, 1);
}

// Failures take the time-outs of the link; one link shows them.
class CliSensorsOverTcp : public CliSensors {};

// This suite is instantiated apart from CliSensors and with true alone, so its tests run once,
// over TCP.
INSTANTIATE_TEST_SUITE_P(Links, CliSensorsOverTcp, ::testing::Values(true),
                         [](const auto&) { return "Tcp"; });

// A wrong access code changes nothing.
TEST_P(CliSensorsOverTcp, AWrongAccessCodeChangesNothing) {
    StartSensors();
    ExpectOneErrorLine(CliWithEnvironment({"sensor", "set", "2", "AV", "0"},
                                          {"KAVRIM_CALIBRATION_PASSWORD=wrong"}));
    // AV reads 1 on a fresh module, so a 0 here would mean that the refused write got through.
    EXPECT_EQ(Get("2", "AV"), "1\n");
}

// A channel without a module, a module that answers garbage and one that answers too late: one
// error line each, and the detector serves the next command. Each waits out time-outs, so each
// is a test of its own and they run side by side.
struct SilentModuleCase {
    // Becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // The kavrim-cli command of the case, without the link options, which Arguments puts in front.
    std::vector<std::string> words;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const SilentModuleCase& test, std::ostream* out) {
    *out << test.name;
}

// Derives from CliAgainstSimBase and not from CliAgainstSim, whose parameter is already the bool
// of the link. Here the parameter is the case, so the link is fixed.
class CliSilentModules : public CliAgainstSimBase,
                         public ::testing::WithParamInterface<SilentModuleCase> {
  protected:
    bool UseTcp() const override { return true; }
};

TEST_P(CliSilentModules, EndWithOneErrorLineAndTheDetectorServesOn) {
    // Channel 2 has a working module, for the command that follows the failing one.
    StartSim(
        {{"channels", Json::array({{{"channel", 2}, {"module", {{"type", "Elchem"}}}},
                                   {{"channel", 3}, {"module", {{"present", false}}}},
                                   {{"channel", 4}, {"module", {{"garbage", true}}}},
                                   {{"channel", 5}, {"module", {{"answer_delay_ms", 3000}}}}})}});
    ExpectOneErrorLine(Cli(GetParam().words));
    const ProgramRun run = Cli({"sensor", "get", "2", "AV"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "1\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSilentModules,
    ::testing::Values(SilentModuleCase{"NoModule", {"sensor", "get", "3", "DT"}},
                      SilentModuleCase{"Garbage", {"sensor", "get", "4", "DT"}},
                      SilentModuleCase{"Late", {"sensor", "get", "5", "DT"}},
                      SilentModuleCase{"RereadNoModule", {"sensor", "reread", "3"}},
                      SilentModuleCase{"LoopNoModule",
                                       {"loop", "3", "--period", "0", "--count", "1"}}),
    [](const auto& test) { return std::string(test.param.name); });

// The passwords that kavrim-setup stores are the CLI's too; the environment overrides them.
TEST_P(CliSensorsOverTcp, StoredPasswordsAndTheEnvironmentOverThem) {
    StartSensors();
    // This path has to agree with ConfigHome: the CLI gets File("config") as XDG_CONFIG_HOME and
    // looks for Kavrim/kavrim-setup.ini below it.
    SettingsStore store(std::filesystem::path(File("config")) / "Kavrim" / "kavrim-setup.ini");
    AccessPasswords stored = DefaultAccessPasswords();
    // Keeps the working default before it is overwritten, since the last step of the test passes
    // it through the environment.
    const std::string calibration = stored.calibration;
    stored.calibration = "stored-wrong";
    WriteAccessPasswords(store, stored);
    // The CLI is another process and sees the settings through the file, so they must be saved
    // before the first run.
    ASSERT_TRUE(store.Save());

    // Nothing in the environment names a calibration password here, so the wrong stored one is
    // used and the write is refused. The same command succeeds below once the environment supplies
    // the right one.
    ExpectOneErrorLine(Cli({"sensor", "set", "2", "AV", "0"}));
    EXPECT_EQ(Get("2", "AV"), "1\n");
    const ProgramRun run = CliWithEnvironment({"sensor", "set", "2", "AV", "0"},
                                              {"KAVRIM_CALIBRATION_PASSWORD=" + calibration});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Get("2", "AV"), "0\n");
}

TEST_P(CliSensors, WriteFromAProfile) {
    StartSensors();
    ProgramRun run =
        Cli({"sensor", "write", "2", KAVRIM_TEST_DATA_DIR "/sensor-write-profile.ini"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "analyte_code: written\nmeasurement_unit: written\nchannel_record: written\n");
    // Reads the record back in a new run, to see the profile's values in the detector and not just
    // the report of the write.
    run = Cli({"sensor", "read", "2"});
    EXPECT_NE(run.out.find("channel_record.enabled: false\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("channel_record.upper_threshold_1: 5.00\n"), std::string::npos);

    // A refused device password: the record is not written, and that is the error.
    run = Cli({"sensor", "write", "2", KAVRIM_TEST_DATA_DIR "/sensor-write-profile.ini", "--json"},
              "wrong");
    // ExpectOneErrorLine does not fit here: with --json a failed write still prints its result on
    // stdout.
    EXPECT_EQ(run.exitCode, 3) << run.err;
    const OrderedJson json = OrderedJson::parse(run.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << run.out;
    EXPECT_EQ(json["ok"], false);
    // Index 2 is the channel record, the third item in the order that the successful run printed
    // above.
    EXPECT_EQ(json["items"][2]["outcome"], "not attempted");
}

// A profile saved from what was read brings the module and the channel record back to it after
// another profile changed them; it is written as every profile, for its owner only.
TEST_P(CliSensors, ASavedSensorProfileWrittenBackRestoresTheChannel) {
    StartSensors();
    const std::string before = Cli({"sensor", "read", "2", "--json"}).out;
    const ProgramRun save = Cli({"sensor", "read", "2", "--save-profile", File("saved.ini")});
    ASSERT_EQ(save.exitCode, 0) << save.err;
    struct stat saved {};
    ASSERT_EQ(::stat(File("saved.ini").c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
    EXPECT_NE(ReadFile(File("saved.ini")).find("[ProfileSensor_1]"), std::string::npos);

    ASSERT_EQ(
        Cli({"sensor", "write", "2", KAVRIM_TEST_DATA_DIR "/sensor-write-profile.ini"}).exitCode,
        0);
    ASSERT_NE(Cli({"sensor", "read", "2", "--json"}).out, before);
    const ProgramRun restore = Cli({"sensor", "write", "2", File("saved.ini")});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(Cli({"sensor", "read", "2", "--json"}).out, before);

    const ProgramRun unwritable =
        Cli({"sensor", "read", "2", "--save-profile", File("missing/saved.ini")});
    EXPECT_EQ(unwritable.exitCode, 4);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

TEST_P(CliSensors, InternalLogAndItsFile) {
    StartSim(
        {{"channels", Json::array({{{"channel", 1},
                                    {"module",
                                     {{"type", "Semi"},
                                      {"values", {{"LP", "3,0,5,19"}}},
                                      {"intlog_lines", {"LOG;3;0;5", "1.5; ;2.5", "2;1;3"}}}}}})}});
    const ProgramRun run = Cli({"sensor", "log", "1", "--csv", File("intlog.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The module's line "LOG;3;0;5" is not printed as data; the three column names stand in the
    // header instead. Rows are numbered from 1, and the blank cell of "1.5; ;2.5" comes out empty,
    // giving "1;1.5;;2.5".
    EXPECT_EQ(run.out, "#;V на нагревателе;нет;R датчика\n1;1.5;;2.5\n2;2;1;3\n");
    // The file differs from the printed table: it starts with a PID line, has no row numbers, uses
    // decimal commas and leaves the blank cell out, so "1.5; ;2.5" becomes "1,5;2,5".
    EXPECT_EQ(Cp1251ToUtf8(ReadFile(File("intlog.csv"))),
              "PID P:100 I:50 D:0\r\nV на нагревателе;нет;R датчика\r\n1,5;2,5\r\n2;1;3\r\n");
}

TEST_P(CliSensors, FactorySettingsWithTheirPasswords) {
    StartSensors();
    // AV is 0 when the factory copy is saved and 1 afterwards, so the value read later tells
    // whether a load took place: 1 after the refused load, 0 after the accepted one.
    ASSERT_EQ(Cli({"sensor", "set", "2", "AV", "0"}).exitCode, 0);
    ASSERT_EQ(Cli({"sensor", "factory", "save", "2"}).exitCode, 0);
    ASSERT_EQ(Cli({"sensor", "set", "2", "AV", "1"}).exitCode, 0);
    ExpectOneErrorLine(
        CliWithEnvironment({"sensor", "factory", "load", "2"}, {"KAVRIM_MANUFACTURER_PASSWORD="}));
    EXPECT_EQ(Get("2", "AV"), "1\n");
    const ProgramRun run = Cli({"sensor", "factory", "load", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Get("2", "AV"), "0\n");
}

TEST_P(CliSensors, LoopPrintsAndLogsEachPoint) {
    StartSensors();
    const ProgramRun run = Cli({"loop", "2", "--values", "dt,st", "--period", "0", "--count", "3",
                                "--csv", File("looplog.csv")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Values appear under the names asked for, dt with four decimals and st with one, and with a
    // decimal point; the log file has commas.
    const std::regex point(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d  dt=-?\d+\.\d{4}  st=-?\d+\.\d)");
    const std::vector<std::string> lines = SplitLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, point)) << line;
    }
    const std::vector<std::string> log = SplitLines(ReadFile(File("looplog.csv")), "\r\n");
    ASSERT_GE(log.size(), 3u);
    // A log row has a fixed width whatever --values asks for: 1 + 2 + 27 separators make 31 cells,
    // with the time, dt in the second, st in the fourth and the rest empty. Each line of the file
    // must match, so there is no header.
    const std::regex logLine(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d;-?\d+,\d{4};;-?\d+,\d;{27})");
    for (const std::string& line : log) {
        EXPECT_TRUE(std::regex_match(line, logLine)) << line;
    }
}

// A cyclic loop with a C1 calibration queued for its first measuring moment, on the module with
// a heater.
TEST_P(CliSensors, CyclicLoopWithACalibration) {
    StartSensors();
    const ProgramRun run = Cli({"loop", "1", "--values", "dt,dvc", "--cyclic", "--cycle", "200",
                                "--heat", "50", "--count", "2", "--calibrate", "C1=0.25"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(SplitLines(run.out).size(), 2u);
    EXPECT_EQ(Get("1", "C1"), "0.25\n");
}

// The cyclic mode on a module without a heater is refused before the loop starts, with the
// reason: exit 1, nothing on stdout, one error line.
TEST_P(CliSensors, LoopRefusesTheCyclicModeWithoutAHeater) {
    StartSensors();
    const ProgramRun run = Cli({"loop", "2", "--values", "dt,st", "--cyclic", "--count", "1"});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kavrim-cli: error: --cyclic heats the sensor each cycle, and an Elchem sensor "
              "module has no heater\n");
}

TEST_P(CliSensors, CtrlCStopsTheLoopAndFreesTheLink) {
    StartSensors();
    const auto cli = StartCli({"loop", "2", "--period", "100"});
    std::string line;
    ASSERT_TRUE(cli->ReadLine(line, 30'000));
    // SIGTERM, as a service manager or a script's kill ends it: the loop's normal end.
    cli->Signal(SIGTERM);
    const ProgramRun run = cli->Wait(30'000);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Cli({"sensor", "get", "2", "AV"}).exitCode, 0);
}

// The text requests the detector has seen so far, as its trace records them.
std::vector<std::string> TracedTexts(const std::string& trace) {
    std::vector<std::string> texts;
    for (const TracedRequest& request : ReadRequestTrace(trace)) {
        if (request.kind == "text") {
            texts.push_back(request.text);
        }
    }
    return texts;
}

// Ctrl-C in the middle of a sensor command or of a loop's heating leaves the detector as the
// command found it: the heater it switched on is off, the pass-through it switched on is off.
TEST_P(CliSensors, CtrlCLeavesTheHeaterAndThePassThroughOff) {
    const struct {
        const char* what;
        std::vector<std::string> words;
        const char* interruptAfter;  // the request that must have gone out before Ctrl-C
        int exitCode;                // a loop's normal end is Ctrl-C; a read is cut short
    } cases[] = {
        {"a cyclic loop while it heats",
         {"loop", "1", "--values", "dt", "--cyclic", "--cycle", "300", "--heat", "60000"},
         "@WCWH",
         0},
        {"a read from a module that answers late", {"sensor", "read", "5"}, "@MWSW", 130},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartSensors();
        const auto cli = StartCli(c.words);
        const auto sent = [&] {
            for (const std::string& text : TracedTexts(File("trace.jsonl"))) {
                if (text.starts_with(c.interruptAfter)) {
                    return true;
                }
            }
            return false;
        };
        for (int wait = 0; wait < 1500 && !sent(); ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(sent());
        cli->Signal(SIGINT);
        const ProgramRun run = cli->Wait(30'000);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_EQ(run.err.find("interrupted") != std::string::npos, c.exitCode != 0) << run.err;

        const std::vector<std::string> texts = TracedTexts(File("trace.jsonl"));
        std::string lastSwitch;
        std::string lastHeater;
        for (const std::string& text : texts) {
            if (text.starts_with("@IWSW")) {
                lastSwitch = text;
            } else if (text.starts_with("@WCWH")) {
                lastHeater = text;
            }
        }
        EXPECT_EQ(lastSwitch, "@IWSW 0");
        if (!lastHeater.empty()) {
            EXPECT_TRUE(lastHeater.ends_with(",0")) << lastHeater;
        }
    }
}

}  // namespace
}  // namespace kavrim::e2e
