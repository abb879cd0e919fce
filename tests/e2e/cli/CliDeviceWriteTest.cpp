// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's device write against the stand-in detector: a prepared profile written to it,
// the serial number and verification date of the options, the items a detector does not take.
// The usage errors that stop the command before it opens the link are tests of cli/.
#include <sys/stat.h>

#include <algorithm>

#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// Runs device write and judges it from three sides: the program's report and exit code, the values
// a later device read returns, and the simulator's request trace. Each detector test calls
// StartSim first, which gives a fresh detector, then writes the prepared profile, and looks at the
// effects afterwards. The failure tests use a wrong password or lost requests and check how much
// was still written. The usage tests at the end run without a simulator and rely on a link that
// cannot be opened, so their exit code shows that the arguments were judged first.
const std::string kProfile = std::string(KAVRIM_TEST_DATA_DIR) + "/device-write-profile.ini";

// The profile's values as the detector must hold them afterwards, and the screen group that the
// profile leaves unchecked at what the detector had.
struct ExpectedField {
    // The object in the output of device read --json that holds the field named by key.
    const char* block;
    const char* key;
    // A JSON value, so one table can hold numbers and text; the comparison is by type too, and 7
    // does not equal "7".
    Json value;
};

// Passwords and keys are listed in the clear, so this table can only be compared with a read made
// with --show-secrets.
const std::vector<ExpectedField> kWrittenFields = {
    {"common", "SensorsMask", 7},
    {"common", "Timezone", 18000},
    {"common", "Language", 1},
    {"common", "Theme", 0},
    {"common", "Autoc", 0},
    {"common", "MePeriod", 10},
    {"common", "StorePeriod", 60},
    {"common", "Sound", 5},
    {"common", "Vibro", 1},
    {"common", "SignalsCancel", 0},
    {"common", "Environment", 3},
    {"common", "GnssEnable", 0},
    {"common", "GnssTc", 0},
    // Unchecked group: the fresh detector's values stay.
    {"common", "Sleep", 5},
    {"common", "Brightness", 31},
    {"common", "ScreenAuto", 1},
    {"common", "LopoBrightness", 3},
    {"communication", "CommMode", 1},
    {"communication", "CommName", "station-7"},
    {"communication", "CommTimeout", 900},
    {"communication", "RfPower", 3},
    {"communication", "WiFiSsid", "service-ap"},
    {"communication", "WiFiPass", "service-pass-1"},
    {"communication", "DeviceIp", "10.0.0.17"},
    {"communication", "DevicePort", 5020},
    {"communication", "MqttUser", "svc"},
    {"communication", "MqttPassword", "mqtt-pass"},
    {"communication", "MqttIp", "10.0.0.1"},
    {"communication", "MqttPort", 8883},
    {"communication", "MqttQos", 2},
    {"communication", "MqttTopic", "plant/north"},
    {"lorawan", "LoRaMode", 2},
    {"lorawan", "LoRaRegion", 5},
    {"lorawan", "LoRaActivation", 1},
    {"lorawan", "LoRaDevAddr", "26011F2A"},
    {"lorawan", "LoRaJoinEUI", "0011223344556677"},
    {"lorawan", "LoRaAppKey", "0123456789ABCDEF0123456789ABCDEF"},
    {"lorawan", "LoRaNwkKey", "FEDCBA9876543210FEDCBA9876543210"},
    {"lorawan", "LoRaTxPeriod", 1800},
    {"lorawan", "LoRaDataRate", 4},
};

// The function 16 writes of kavrim-sim's trace, in order.
std::vector<TracedRequest> BlockWrites(const std::string& tracePath) {
    // Holds lost and refused requests too, as the trace records what was sent and not what took
    // effect.
    std::vector<TracedRequest> writes;
    for (const TracedRequest& request : ReadRequestTrace(tracePath)) {
        // Function 16 is Modbus "write multiple registers". The unlock with the device password is
        // sent this way as well, so it appears among these writes.
        if (request.function == 16) {
            writes.push_back(request);
        }
    }
    return writes;
}

// The object a "device read --json" printed; not an object when the read failed.
Json ReadOutput(const ProgramRun& run) {
    // ASSERT cannot be used in a function that returns a value, so a failed run is recorded here
    // and parsing goes on. Callers must check is_object before they use the result.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.out, nullptr, false);
}

TEST_P(CliAgainstSim, DeviceWriteLandsTheProfileAndLeavesUncheckedGroupsAlone) {
    StartSim();
    const ProgramRun run = Cli({"device", "write", kProfile});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without --serial and --verification-date the detector keeps its own.
    EXPECT_EQ(run.out,
              "common: written\n"
              "communication: written\n"
              "lorawan: written\n");
    EXPECT_EQ(run.err, "");

    const Json after = ReadOutput(Cli({"device", "read", "--json", "--show-secrets"}));
    ASSERT_TRUE(after.is_object());
    for (const ExpectedField& field : kWrittenFields) {
        EXPECT_EQ(after[field.block][field.key], field.value) << field.block << "." << field.key;
    }
    EXPECT_EQ(after["serial_number"], "00000041");
    EXPECT_EQ(after["verification_date"], "2024-09-16");
    EXPECT_EQ(after["journal_indexes"]["event_write"], 40);
}

// A profile saved from what was read brings the detector back to it: after a write of defaults
// (which only --allow-defaults lets an empty file do) the saved profile restores every block.
// The saved file holds passwords and keys, so only its owner may read it.
TEST_P(CliAgainstSim, ASavedProfileWrittenBackRestoresTheDetector) {
    StartSim();
    ASSERT_EQ(Cli({"device", "write", kProfile}).exitCode, 0);
    const ProgramRun read = Cli({"device", "read", "--save-profile", File("saved.ini")});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    struct stat saved {};
    ASSERT_EQ(::stat(File("saved.ini").c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 0777, 0600u);
    const std::string before = Cli({"device", "read", "--json", "--show-secrets"}).out;

    WriteFile(File("empty.ini"), "");
    const std::size_t tracedBefore = ReadRequestTrace(File("trace.jsonl")).size();
    const ProgramRun refused = Cli({"device", "write", File("empty.ini")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("has no [Profile] section"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadRequestTrace(File("trace.jsonl")).size(), tracedBefore) << "nothing was sent";
    ASSERT_EQ(Cli({"device", "write", "--allow-defaults", File("empty.ini")}).exitCode, 0);
    ASSERT_NE(Cli({"device", "read", "--json", "--show-secrets"}).out, before);

    const ProgramRun restore = Cli({"device", "write", File("saved.ini")});
    ASSERT_EQ(restore.exitCode, 0) << restore.err;
    EXPECT_EQ(Cli({"device", "read", "--json", "--show-secrets"}).out, before);
}

TEST_P(CliAgainstSim, DeviceWriteTakesSerialDateClockAndClearingInWriteOrder) {
    StartSim();
    const ProgramRun run =
        Cli({"device", "write", kProfile, "--clear-journals", "--serial", "00000042",
             "--verification-date", "2025-02-28", "--set-clock", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Json json = Json::parse(run.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << run.out;
    EXPECT_EQ(json["ok"], true);
    Json expectedItems = Json::array();
    for (const char* name : {"clock", "verification_date", "serial_number", "common",
                             "communication", "lorawan", "clear_journals"}) {
        expectedItems.push_back({{"name", name}, {"outcome", "written"}});
    }
    EXPECT_EQ(json["items"], expectedItems);

    const Json after = ReadOutput(Cli({"device", "read", "--json"}));
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["serial_number"], "00000042");
    EXPECT_EQ(after["verification_date"], "2025-02-28");
    const Json& journals = after["journal_indexes"];
    EXPECT_EQ(journals["event_oldest"], journals["event_write"]);
    EXPECT_EQ(journals["measurement_oldest"], journals["measurement_write"]);
    EXPECT_EQ(after["common"]["SensorsMask"], 7);
}

// Every fifth answer lost: the reads the write is built on retry as a journal read does, so the
// write goes through (the write items themselves are sent once, as always; with this pattern
// none of them loses its answer).
TEST_P(CliAgainstSim, DeviceWriteOverALossyLinkReadsWithRetries) {
    StartSim(Json::object(), {"--drop-every", "5"});
    const ProgramRun run = Cli({"device", "write", kProfile});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "common: written\n"
              "communication: written\n"
              "lorawan: written\n");
}

// A busy detector (exception 5 to the unlock) is reported as busy, not as a wrong password.
TEST_P(CliAgainstSim, ABusyUnlockIsReportedAsBusy) {
    StartSim(Json::object(), {"--busy-writes", "1"});
    const ProgramRun run = Cli({"device", "write", kProfile});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("busy"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("password"), std::string::npos) << run.err;
}

TEST_P(CliAgainstSim, DeviceWriteWithAWrongDevicePasswordChangesNothing) {
    StartSim();
    // Secrets are shown so that the comparison of the two reads covers passwords and keys too;
    // masked, they would look alike even after a change.
    const std::vector<std::string> read = {"device", "read", "--json", "--show-secrets"};
    const ProgramRun before = Cli(read);
    ASSERT_EQ(before.exitCode, 0) << before.err;

    // The second argument replaces the device password that Cli otherwise hands to the program.
    const ProgramRun run =
        Cli({"device", "write", kProfile, "--serial", "42", "--clear-journals"}, "WrongPwd");
    EXPECT_EQ(run.exitCode, 3);
    // Only what was asked for is listed: the serial number appears because of --serial, while
    // clock and verification date have no line.
    EXPECT_EQ(run.out,
              "serial_number: not attempted\n"
              "common: not attempted\n"
              "communication: not attempted\n"
              "lorawan: not attempted\n"
              "clear_journals: not attempted\n");
    EXPECT_EQ(run.err,
              "kavrim-cli: error: the detector refused the device password "
              "(KAVRIM_DEVICE_PASSWORD); nothing was written\n");

    // The only write that reached the detector was the refused unlock.
    for (const TracedRequest& write : BlockWrites(File("trace.jsonl"))) {
        // 0x090E is where the password goes. A write to any other address would mean that the
        // program went on after the refusal.
        EXPECT_EQ(write.address, 0x090E);
    }
    const ProgramRun after = Cli(read);
    // The raw text is compared, which works only while the detector's clock reads the same in both
    // runs.
    EXPECT_EQ(after.out, before.out);
}

TEST_P(CliAgainstSim, DeviceWriteMarksTheBlockTheDetectorDidNotTakeAsFailed) {
    // Every 15th request is lost. The write's 15th request is the communication block: the read
    // before it takes 11 (identification and ten items), then identification, unlock, common
    // block.
    StartSim(Json::object(), {"--drop-every", "15"});
    // Requests 1 to 11 are the read, 12 the identification, 13 the unlock, 14 the common block and
    // 15 the communication block. Any request added or removed before the block moves the loss to
    // another one.
    const ProgramRun run = Cli({"device", "write", kProfile});
    EXPECT_EQ(run.exitCode, 3);
    // The lorawan block comes after the lost one and is still written, so a failed item does not
    // stop those behind it.
    EXPECT_EQ(run.out,
              "common: written\n"
              "communication: failed\n"
              "lorawan: written\n");
    EXPECT_EQ(run.err,
              "kavrim-cli: error: the detector refused or did not confirm: communication\n");
    const std::vector<TracedRequest> writes = BlockWrites(File("trace.jsonl"));
    const auto dropped = std::find_if(writes.begin(), writes.end(),
                                      [](const TracedRequest& write) { return write.dropped; });
    // Has to come before the next line, which would otherwise dereference the end iterator when no
    // write was lost.
    ASSERT_NE(dropped, writes.end());
    // Guards the count of 15: if the sequence of requests changes, this message points at the
    // cause rather than at the outcomes above.
    EXPECT_EQ(dropped->address, 0x1500) << "the lost request was not the block's";

    const Json after = ReadOutput(Cli({"device", "read", "--json", "--show-secrets"}));
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["common"]["SensorsMask"], 7);
    // The name the fresh detector had; the profile would have made it station-7.
    EXPECT_EQ(after["communication"]["CommName"], "kavrimdev");
    EXPECT_EQ(after["lorawan"]["LoRaTxPeriod"], 1800);
}

TEST_P(CliAgainstSim, DeviceWriteToADetectorThatDoesNotAnswerExitsWithThree) {
    // Losing every request leaves the program without even the first answer.
    StartSim(Json::object(), {"--drop-every", "1"});
    const ProgramRun run = Cli({"device", "write", kProfile, "--json"});
    EXPECT_EQ(run.exitCode, 3);
    // No JSON is printed even though --json was given, because the command ended before there was
    // any item to report.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "kavrim-cli: error: the detector did not answer the identification; nothing was "
              "written\n");
    // The trace would show lost writes too, so an empty list means that none was sent:
    // identification comes before the unlock.
    EXPECT_TRUE(BlockWrites(File("trace.jsonl")).empty());
}

}  // namespace
}  // namespace kavrim::e2e
