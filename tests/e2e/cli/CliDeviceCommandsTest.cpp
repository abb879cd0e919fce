// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's identify and device read against the stand-in detector, and the exit code of
// every engine command whose link cannot be opened.
#include <algorithm>
#include <cctype>
#include <tuple>

#include "cli/JsonOutput.h"
#include "core/journals/JournalTime.h"
#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// Checks what kavrim-cli prints and returns by running it as a separate program. The bool
// parameter sends each CliAgainstSim test through twice, once over TCP and once over the
// pseudo-terminal. Those tests call StartSim before Cli, because Cli takes its link options from
// the running simulator. JSON output is parsed into an order-keeping type, so the order of the
// keys is tested along with the values. The CliEngineCommandUnopened suite starts no simulator and
// crosses two unusable links with eleven commands, which gives 22 cases.
INSTANTIATE_TEST_SUITE_P(Links, CliAgainstSim, ::testing::Values(true, false),
                         [](const auto& link) { return link.param ? "Tcp" : "Pty"; });

// The program's objects keep their keys in the order it wrote them.
using OrderedJson = nlohmann::ordered_json;

// The order is that of the printed text only because OrderedJson keeps it; plain nlohmann::json
// sorts its keys. A null value gives an empty list, so a block that is null fails the comparison
// instead of throwing.
std::vector<std::string> Keys(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    return keys;
}

// State() sets the DevEUI in lower case and the program prints it in upper case. The other four
// values are not in State(), so they are the simulator's own.
TEST_P(CliAgainstSim, IdentifyPrintsWhoTheDetectorIs) {
    StartSim();
    const ProgramRun run = Cli({"identify"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "identifier: 1\n"
              "firmware_version: KT-7 1.04.2\n"
              "module_firmware_version: KM-3 2.01.0\n"
              "serial_number: 00000041\n"
              "dev_eui: 00A1B2C3D4E5F607\n");
    EXPECT_EQ(run.err, "");
}

TEST_P(CliAgainstSim, DeviceReadJsonHasEveryItemAndHidesSecrets) {
    StartSim();
    const ProgramRun run = Cli({"device", "read", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions off, text that is not JSON gives a discarded value, which the next check
    // reports together with the output.
    const OrderedJson json = OrderedJson::parse(run.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << run.out;

    // The keys are compared before any lookup because operator[] on this non-const object adds a
    // missing key as null, which would change the list.
    EXPECT_EQ(Keys(json), (std::vector<std::string>{
                              "identifier", "clock", "verification_date", "firmware_version",
                              "module_firmware_version", "serial_number", "dev_eui", "common",
                              "communication", "lorawan", "journal_indexes"}));
    EXPECT_EQ(json["identifier"], 1);
    // An exact time can be expected because the simulator's clock is frozen at kFixedTime.
    EXPECT_EQ(json["clock"], cli::IsoTime(kFixedTime));
    EXPECT_EQ(json["verification_date"], "2024-09-16");
    EXPECT_EQ(json["firmware_version"], "KT-7 1.04.2");
    EXPECT_EQ(json["module_firmware_version"], "KM-3 2.01.0");
    EXPECT_EQ(json["serial_number"], "00000041");
    EXPECT_EQ(json["dev_eui"], "00A1B2C3D4E5F607");

    EXPECT_EQ(Keys(json["common"]),
              (std::vector<std::string>{"SensorsMask", "Timezone", "Language", "Theme", "Autoc",
                                        "MePeriod", "StorePeriod", "Sound", "Vibro",
                                        "SignalsCancel", "Sleep", "Brightness", "LopoBrightness",
                                        "Environment", "GnssEnable", "GnssTc", "ScreenAuto"}));
    // Five set bits: 16 + 8 + 4 + 2 + 1 = 31, the number that the readable form prints.
    EXPECT_EQ(json["common"]["SensorsMask"], 0b11111);
    EXPECT_EQ(
        Keys(json["communication"]),
        (std::vector<std::string>{"CommMode", "CommName", "CommTimeout", "RfPower", "WiFiSsid",
                                  "WiFiPass", "DeviceIp", "DevicePort", "MqttUser", "MqttPassword",
                                  "MqttIp", "MqttPort", "MqttQos", "MqttTopic"}));
    // The mask is eight asterisks whatever the value's length: the password has 11 characters and
    // the keys below have 32 digits, so the output does not give the length away.
    EXPECT_EQ(json["communication"]["WiFiPass"], "********");
    EXPECT_EQ(json["communication"]["MqttPassword"], "********");
    EXPECT_EQ(Keys(json["lorawan"]),
              (std::vector<std::string>{"LoRaMode", "LoRaRegion", "LoRaActivation", "LoRaDevAddr",
                                        "LoRaJoinEUI", "LoRaAppKey", "LoRaNwkKey", "LoRaTxPeriod",
                                        "LoRaDataRate"}));
    // State() holds this address as a number; the output pads it to eight hex digits, so the
    // leading zeros stay.
    EXPECT_EQ(json["lorawan"]["LoRaDevAddr"], "0026ABCD");
    EXPECT_EQ(json["lorawan"]["LoRaJoinEUI"], "70B3D57ED0000001");
    EXPECT_EQ(json["lorawan"]["LoRaAppKey"], "********");
    EXPECT_EQ(json["lorawan"]["LoRaNwkKey"], "********");
    // State() puts 40 records in journals of 100, so nothing has wrapped: the oldest index is 0
    // and the next write goes to 40. Comparing ordered objects also compares the order of their
    // keys.
    EXPECT_EQ(json["journal_indexes"], (OrderedJson{{"event_oldest", 0},
                                                    {"event_write", 40},
                                                    {"event_capacity", 100},
                                                    {"measurement_oldest", 0},
                                                    {"measurement_write", 40},
                                                    {"measurement_capacity", 100}}));
    // Nothing secret anywhere in the output.
    for (const char* secret :
         {"wifi-secret", "mqtt-secret", "00112233445566778899", "FFEEDDCCBBAA9988"}) {
        // The two keys are searched by their first 20 and 16 digits, so a key printed only in part
        // is found too.
        EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
    }

    // The same read with the secrets shown proves that the asterisks above stood for values the
    // program had really read.
    const ProgramRun shown = Cli({"device", "read", "--json", "--show-secrets"});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const OrderedJson secrets = OrderedJson::parse(shown.out, nullptr, false);
    ASSERT_TRUE(secrets.is_object()) << shown.out;
    EXPECT_EQ(secrets["communication"]["WiFiPass"], "wifi-secret");
    EXPECT_EQ(secrets["communication"]["MqttPassword"], "mqtt-secret");
    EXPECT_EQ(secrets["lorawan"]["LoRaAppKey"], "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(secrets["lorawan"]["LoRaNwkKey"], "FFEEDDCCBBAA99887766554433221100");
}

TEST_P(CliAgainstSim, DeviceReadShowsNullForAnItemThatCouldNotBeRead) {
    // Blocks of one register where the DevEUI and the communication block start: the detector
    // refuses the reads of the whole items.
    StartSim({{"input_registers",
               {{{"address", "0x3120"}, {"u16", 0}, {"registers", 1}},
                {{"address", "0x1500"}, {"u16", 0}, {"registers", 1}}}}});
    const ProgramRun run = Cli({"device", "read", "--json"});
    // An item that the detector refuses does not fail the command: the exit code stays 0 and the
    // null is the only sign of it in the JSON.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const OrderedJson json = OrderedJson::parse(run.out, nullptr, false);
    ASSERT_TRUE(json.is_object()) << run.out;
    EXPECT_TRUE(json["dev_eui"].is_null());
    EXPECT_TRUE(json["communication"].is_null());
    EXPECT_EQ(json["serial_number"], "00000041");
    // The LoRaWAN block is still complete, so a refused item does not stop the reading of the
    // others.
    EXPECT_TRUE(json["lorawan"].is_object());

    // The readable form says "?" for them and shows times as the journals do.
    const ProgramRun readable = Cli({"device", "read"});
    ASSERT_EQ(readable.exitCode, 0) << readable.err;
    // The newlines on both sides make the search match a whole line, not the end of a longer name
    // or the start of a longer value.
    EXPECT_NE(readable.out.find("\ndev_eui: ?\n"), std::string::npos) << readable.out;
    EXPECT_NE(readable.out.find("\ncommunication: ?\n"), std::string::npos) << readable.out;
    EXPECT_NE(readable.out.find("\nclock: " + FormatJournalTime(kFixedTime) + "\n"),
              std::string::npos)
        << readable.out;
    EXPECT_NE(readable.out.find("\ncommon.SensorsMask: 31\n"), std::string::npos) << readable.out;
}

// Every engine command, on a link that cannot be opened.
struct UnopenedLink {
    // Goes into the test's name unfiltered, so it must hold only letters and digits.
    const char* name;
    std::vector<std::string> link;
};

class CliEngineCommandUnopened
    : public ::testing::TestWithParam<std::tuple<UnopenedLink, std::vector<std::string>>> {};

// Nothing normally listens on port 1 of the loopback, so that connection is refused at once. The
// commands carry complete arguments, so that the link is what stops them and not a usage error.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliEngineCommandUnopened,
    ::testing::Combine(
        ::testing::Values(UnopenedLink{"Refused", {"--tcp", "127.0.0.1:1"}},
                          UnopenedLink{"NoSuchDevice", {"--serial", "/dev/kavrim-none"}}),
        ::testing::Values(std::vector<std::string>{"identify"},
                          std::vector<std::string>{"device", "read", "--json"},
                          std::vector<std::string>{
                              "device", "write", KAVRIM_TEST_DATA_DIR "/device-write-profile.ini"},
                          std::vector<std::string>{"journal", "events"},
                          std::vector<std::string>{"journal", "measurements"},
                          std::vector<std::string>{"journal", "clear", "--events"},
                          std::vector<std::string>{"monitor", "--count", "1"},
                          std::vector<std::string>{"sensor", "read", "1"},
                          std::vector<std::string>{"sensor", "get", "1", "DT"},
                          std::vector<std::string>{"sensor", "factory", "save", "1"},
                          std::vector<std::string>{"loop", "1", "--count", "1"})),
    [](const auto& caseInfo) {
        // GoogleTest needs unique names without spaces or dashes, so only letters and digits of
        // the words are kept: "device", "read", "--json" on the first link becomes
        // "Refuseddevicereadjson".
        std::string name = std::get<0>(caseInfo.param).name;
        for (const std::string& word : std::get<1>(caseInfo.param)) {
            for (const char c : word) {
                // The cast is needed because isalnum is undefined for a negative char.
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    name += c;
                }
            }
        }
        return name;
    });

TEST_P(CliEngineCommandUnopened, ExitsWithTwo) {
    const auto& [link, words] = GetParam();
    // Copied because the parameter is const; the link options go before the command, as in the
    // fixture's Arguments.
    std::vector<std::string> args = link.link;
    args.insert(args.end(), words.begin(), words.end());
    const ProgramRun run = RunProgram(KAVRIM_CLI_PATH, args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    // Holds for the --json case as well: a link failure leaves standard output empty, without a
    // partial or error object.
    EXPECT_EQ(run.out, "");
    // rfind from position 0 can match only at the start, so the prefix must open the error text.
    EXPECT_EQ(run.err.rfind("kavrim-cli: error: ", 0), 0u) << run.err;
    // One newline means the error is a single line, with no usage text after it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace kavrim::e2e
