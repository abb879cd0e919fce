// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "../CaseName.h"
#include "core/base/NumberText.h"
#include "core/device/DeviceParameters.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileIo.h"
#include "core/settings/SettingsStore.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

// Checks how a parameter profile is read from text, corrected and stored. ReadText parses text in
// memory for the rule tables, where a row looks at one sensor or device field. The round-trip
// tests save a profile to a temporary profile file or a SettingsStore, load it again and compare,
// with floats rounded to six decimals. Values outside their range are replaced on reading, by a
// value that depends on the key. ReadText("") also serves as the all-defaults profile that a
// failed load must equal.
ParameterProfile ReadText(const std::string& text) {
    IniFile ini(text);
    return ReadParameterProfile(ProfileFileValues(ini));
}

TEST(ProfileIoTest, EmptyProfileFileGivesAllDefaults) {
    const ParameterProfile profile = ReadText("");
    EXPECT_TRUE(profile.wrSensor);
    EXPECT_TRUE(profile.wrModbus);
    EXPECT_EQ(profile.deviceGroups, kAllDeviceGroupsChecked);
    EXPECT_EQ(profile.device, DeviceProfile());
    // Sections exist for channels 0 to 6 only, so these slots are checked value by value, while
    // the eighth is compared with a fresh SensorProfile.
    for (std::size_t channel = 0; channel < kStoredSensorProfiles; ++channel) {
        SCOPED_TRACE(channel);
        const SensorProfile& sensor = profile.sensors[channel];
        EXPECT_EQ(sensor.casIndex, 0);    // NO2
        EXPECT_EQ(sensor.rangeIndex, 1);  // NO2 has three ranges
        EXPECT_EQ(sensor.utCode, -1);
        EXPECT_EQ(sensor.printCode, -1);
        EXPECT_EQ(sensor.ch, -1.0f);
        EXPECT_EQ(sensor.cl, -1.0f);
        EXPECT_EQ(sensor.thUp1, kUnsetThreshold);
        EXPECT_EQ(sensor.thDn2, kUnsetThreshold);
        EXPECT_EQ(sensor.manufacturer, "Kavrim");
        EXPECT_EQ(sensor.enabled, 1);
        EXPECT_EQ(sensor.autoc, 1);
        EXPECT_EQ(sensor.fast, 1);
    }
    // The eighth slot is never stored and keeps the in-memory defaults.
    EXPECT_EQ(profile.sensors[7], SensorProfile());
}

// One stored section and the field it should settle. A section may need two keys, because the
// valid ranges depend on the substance: RangeIndex=3 is kept with CasIndex=7 but becomes 0 with
// CasIndex=4.
struct SensorLoadCase {
    const char* name;
    std::string section;  // lines of [ProfileSensor_2]
    // A pointer to member lets one test body check different int fields of SensorProfile. Float
    // and text fields do not fit it and have their own test.
    int SensorProfile::*field;
    int expected;
};
using test::PrintTo;

class SensorLoadRuleTest : public testing::TestWithParam<SensorLoadCase> {};

TEST_P(SensorLoadRuleTest, StoredValueAfterItsRule) {
    const SensorLoadCase& c = GetParam();
    // The section name here and the index in the check below must name the same channel.
    const ParameterProfile profile = ReadText("[ProfileSensor_2]\n" + c.section);
    EXPECT_EQ(profile.sensors[2].*c.field, c.expected);
}

// Several rows pair the last accepted value with the first refused one: substance 30 and 31,
// sensor type 10 and 11. A refused range index becomes 0, not the 1 that an empty file gives. Unit
// codes are limited upwards, where 5 and 7 become -1, yet -3 is kept. Enabled is not reduced to 0
// or 1, so 7 stays 7.
INSTANTIATE_TEST_SUITE_P(
    Rules, SensorLoadRuleTest,
    testing::Values(
        SensorLoadCase{"RangeBeyondHCl", "CasIndex=4\nRangeIndex=3", &SensorProfile::rangeIndex, 0},
        SensorLoadCase{"RangeWithinCH4", "CasIndex=7\nRangeIndex=3", &SensorProfile::rangeIndex, 3},
        SensorLoadCase{"RangeNegative", "RangeIndex=-1", &SensorProfile::rangeIndex, 0},
        SensorLoadCase{"RangeAbsentForHCl", "CasIndex=4", &SensorProfile::rangeIndex, 0},
        SensorLoadCase{"SubstanceOutside", "CasIndex=31", &SensorProfile::casIndex, 0},
        SensorLoadCase{"SubstanceLast", "CasIndex=30", &SensorProfile::casIndex, 30},
        SensorLoadCase{"SensorTypeOutside", "SensorTypeIndex=11", &SensorProfile::sensorTypeIndex,
                       0},
        SensorLoadCase{"SensorTypeLast", "SensorTypeIndex=10", &SensorProfile::sensorTypeIndex, 10},
        SensorLoadCase{"UnitSeven", "UtCode=7", &SensorProfile::utCode, -1},
        SensorLoadCase{"UnitFive", "UtCode=5", &SensorProfile::utCode, -1},
        SensorLoadCase{"UnitMinusThreeKept", "UtCode=-3", &SensorProfile::utCode, -3},
        SensorLoadCase{"UnitFour", "UtCode=4", &SensorProfile::utCode, 4},
        SensorLoadCase{"DisplayUnitFive", "PrintCode=5", &SensorProfile::printCode, -1},
        SensorLoadCase{"PollingKept", "Enabled=7", &SensorProfile::enabled, 7},
        SensorLoadCase{"AutocalibrationKept", "Autoc=0", &SensorProfile::autoc, 0}),
    test::CaseName());

// Empty and unreadable values differ here: CH= keeps -1, while CL=abc overwrites the default with
// 0. A negative threshold such as -3 passes through unchanged.
TEST(ProfileIoTest, FloatsAndTextsOfASensor) {
    const ParameterProfile profile = ReadText(
        "[ProfileSensor_0]\nCH=\nCL=abc\nThUp1=\nThUp2=12.5\nThDn1=1e40\nThDn2=-3\n"
        "Manufacturer=" +
        std::string(600, 'm') + "\n");
    const SensorProfile& sensor = profile.sensors[0];
    EXPECT_EQ(sensor.ch, -1.0f);               // empty keeps the default
    EXPECT_EQ(sensor.cl, 0.0f);                // no number reads as 0
    EXPECT_EQ(sensor.thUp1, kUnsetThreshold);  // empty keeps the default
    EXPECT_EQ(sensor.thUp2, 12.5f);
    // 1e40 fits a double but lies beyond the largest float, about 3.4e38. It must fall back to the
    // unset value and not turn into infinity.
    EXPECT_EQ(sensor.thDn1, kUnsetThreshold);  // no float holds it
    EXPECT_EQ(sensor.thDn2, -3.0f);
    EXPECT_EQ(sensor.manufacturer, std::string(511, 'm'));  // read through 512 characters
}

// One stored value for one key of [Device]. The result is compared as text, so expected numbers
// are spelled as std::to_string gives them.
struct DeviceLoadCase {
    const char* name;
    // Must be a key that FindDeviceParameter knows, since the test dereferences the result without
    // a check.
    const char* key;
    std::string stored;
    std::string expected;  // "<default>" for the parameter's default
};

class DeviceLoadRuleTest : public testing::TestWithParam<DeviceLoadCase> {};

TEST_P(DeviceLoadRuleTest, StoredValueAfterItsRule) {
    const DeviceLoadCase& c = GetParam();
    const ParameterProfile profile = ReadText("[Device]\n" + std::string(c.key) + "=" + c.stored);
    const DeviceParameter& parameter = *FindDeviceParameter(c.key);
    // A parameter's entry refers to its DeviceProfile member by pointer to member, text or number,
    // and IsText decides which of the two applies.
    const std::string loaded = parameter.IsText()
                                   ? profile.device.*parameter.text
                                   : std::to_string(profile.device.*parameter.number);
    // The marker is resolved from the parameter's own entry, so rows that use it stay right when a
    // default text changes.
    const std::string expected = c.expected != "<default>" ? c.expected
                                 : parameter.IsText()      ? TextDefault(parameter)
                                                      : std::to_string(parameter.numberDefault);
    EXPECT_EQ(loaded, expected);
}

// Lengths that are already too long: 32 characters for the Wi-Fi and MQTT login texts, 16 for
// CommName and DeviceIp.
const std::string k32(32, 'x');
const std::string k16(16, 'x');

// What replaces a refused value depends on the key: CommTimeout 3601 becomes 3600, right next to
// it, whereas Sleep 31 becomes 5. Periods are checked against a list, so MePeriod 3 gives 5 while
// 45 is kept. Empty text is a value of its own for MqttUser and MqttPassword but means the default
// for CommName and MqttIp. The Cyrillic CommName has 15 characters in 29 bytes of UTF-8 and is
// accepted, so the length limit counts characters, not bytes.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeviceLoadRuleTest,
    testing::Values(DeviceLoadCase{"MaskAbove127", "SensorsMask", "128", "31"},
                    DeviceLoadCase{"MaskNegative", "SensorsMask", "-1", "31"},
                    DeviceLoadCase{"MaskZero", "SensorsMask", "0", "0"},
                    DeviceLoadCase{"TimeZoneAboveRange", "Timezone", "50401", "0"},
                    DeviceLoadCase{"TimeZoneWest", "Timezone", "-43200", "-43200"},
                    DeviceLoadCase{"TimeZoneNotANumber", "Timezone", "abc", "0"},
                    DeviceLoadCase{"LanguageTwo", "Language", "2", "0"},
                    DeviceLoadCase{"ThemeTwo", "Theme", "2", "1"},
                    DeviceLoadCase{"AutocalibrationKept", "Autoc", "7", "7"},
                    DeviceLoadCase{"PollingPeriodUnlisted", "MePeriod", "3", "5"},
                    DeviceLoadCase{"PollingPeriodListed", "MePeriod", "45", "45"},
                    DeviceLoadCase{"StoragePeriodUnlisted", "StorePeriod", "20", "30"},
                    DeviceLoadCase{"SoundKept", "Sound", "255", "255"},
                    DeviceLoadCase{"VibrationThree", "Vibro", "3", "2"},
                    DeviceLoadCase{"SleepAbove30", "Sleep", "31", "5"},
                    DeviceLoadCase{"BrightnessAbove31", "Brightness", "32", "31"},
                    DeviceLoadCase{"LowBatteryBrightnessToFull", "LopoBrightness", "-1", "31"},
                    DeviceLoadCase{"CommModeTwo", "CommMode", "2", "0"},
                    DeviceLoadCase{"CommNameEmpty", "CommName", "", "<default>"},
                    DeviceLoadCase{"CommNameSixteen", "CommName", k16, "<default>"},
                    DeviceLoadCase{"CommNameFifteenCyrillic", "CommName", "Газоанализатор1",
                                   "Газоанализатор1"},
                    DeviceLoadCase{"LinkTimeoutAbove", "CommTimeout", "3601", "3600"},
                    DeviceLoadCase{"PowerEight", "RfPower", "8", "5"},
                    DeviceLoadCase{"SsidTooLong", "WiFiSsid", k32, "<default>"},
                    DeviceLoadCase{"WiFiPassSeven", "WiFiPass", "1234567", "<default>"},
                    DeviceLoadCase{"WiFiPassTooLong", "WiFiPass", k32, "<default>"},
                    DeviceLoadCase{"WiFiPassEight", "WiFiPass", "12345678", "12345678"},
                    DeviceLoadCase{"DeviceIpTooLong", "DeviceIp", k16, "<default>"},
                    DeviceLoadCase{"DevicePortZero", "DevicePort", "0", "502"},
                    DeviceLoadCase{"DevicePortTooHigh", "DevicePort", "65536", "502"},
                    DeviceLoadCase{"MqttUserEmptyKept", "MqttUser", "", ""},
                    DeviceLoadCase{"MqttUserTooLong", "MqttUser", k32, "<default>"},
                    DeviceLoadCase{"MqttPasswordEmptyKept", "MqttPassword", "", ""},
                    DeviceLoadCase{"MqttIpEmpty", "MqttIp", "", "<default>"},
                    DeviceLoadCase{"MqttPortZero", "MqttPort", "0", "1883"},
                    DeviceLoadCase{"QosThree", "MqttQos", "3", "0"},
                    DeviceLoadCase{"TopicEmpty", "MqttTopic", "", "<default>"},
                    DeviceLoadCase{"LoRaModeThree", "LoRaMode", "3", "0"},
                    DeviceLoadCase{"RegionTen", "LoRaRegion", "10", "9"},
                    DeviceLoadCase{"ActivationTwo", "LoRaActivation", "2", "1"},
                    DeviceLoadCase{"DevAddrNotHex", "LoRaDevAddr", "12G", "00000001"},
                    DeviceLoadCase{"DevAddrNineDigits", "LoRaDevAddr", "123456789", "00000001"},
                    DeviceLoadCase{"JoinEuiSixteenDigits", "LoRaJoinEUI", "0123456789abcdef",
                                   "0123456789abcdef"},
                    DeviceLoadCase{"AppKeyNotHex", "LoRaAppKey", "xyz", "<default>"},
                    DeviceLoadCase{"NwkKeyEmpty", "LoRaNwkKey", "", "<default>"},
                    DeviceLoadCase{"TransmissionPeriodNegative", "LoRaTxPeriod", "-1", "900"},
                    DeviceLoadCase{"TransmissionPeriodZeroKept", "LoRaTxPeriod", "0", "0"},
                    DeviceLoadCase{"DataRateEight", "LoRaDataRate", "8", "1"},
                    DeviceLoadCase{"KeptBeyond32Bits", "GnssTc", "9999999999", "1"}),
    test::CaseName());

TEST(ProfileIoTest, SwitchesReadAnyNonZeroAsOn) {
    const ParameterProfile profile =
        ReadText("[Profile]\nWrSensor=0\nWrModbus=5\nWrDevGnss=0\nWrDevIp=-2\nWrDevLoRa=0\n");
    EXPECT_FALSE(profile.wrSensor);
    EXPECT_TRUE(profile.wrModbus);
    // WrDevIp=-2 counts as on, and groups that the text leaves out stay on, so just the two groups
    // stored as 0 are cleared.
    DeviceGroupSwitches expected = kAllDeviceGroupsChecked;
    SetChecked(expected, DeviceGroup::kGnss, false);
    SetChecked(expected, DeviceGroup::kLoRa, false);
    EXPECT_EQ(profile.deviceGroups, expected);
}

// A profile with a value off the default everywhere.
ParameterProfile Edited() {
    ParameterProfile profile;
    profile.wrSensor = false;
    SetChecked(profile.deviceGroups, DeviceGroup::kGnss, false);
    SetChecked(profile.deviceGroups, DeviceGroup::kMqtt, false);
    for (std::size_t channel = 0; channel < kStoredSensorProfiles; ++channel) {
        SensorProfile& sensor = profile.sensors[channel];
        // Gives ch a different value in each channel, about 12.35 in channel 0 and 14.35 in
        // channel 2, so that swapped sections would show up in the comparison.
        const float shift = static_cast<float>(channel);
        sensor.casIndex = static_cast<int>(7 + channel);
        // Substances 7 to 13 may differ in how many ranges they have. Index 0 is what a refused
        // range falls back to, so it survives reading with each of them.
        sensor.rangeIndex = 0;
        sensor.utCode = -3;
        sensor.ch = 12.3456789f + shift;
        sensor.cl = 0.1f;
        sensor.manufacturer = "Завод №" + std::to_string(channel);
        sensor.enabled = 0;
        sensor.printCode = 4;
        sensor.thUp1 = 0.44f;
        // A float holds this as 123456.7890625. Its neighbours are 0.0078125 away, so six decimals
        // are enough to bring back the same value.
        sensor.thUp2 = 123456.789f;
        // Zero and the -1 below are stored thresholds, distinct from kUnsetThreshold, and must not
        // come back as unset.
        sensor.thDn1 = 0;
        sensor.thDn2 = -1;
    }
    DeviceProfile& device = profile.device;
    device.sensorsMask = 5;
    device.timezone = -12600;
    device.sound = 9;
    device.lopoBrightness = 0;
    device.commName = "Прибор";
    // Texts here must pass the load rules, or reading would put the default in their place and the
    // round trip would fail. A Wi-Fi password of 7 characters is refused; this one has 15, spaces
    // included.
    device.wiFiPass = "long password !";
    // Empty is kept for this key, so it has to come back empty and not as the default.
    device.mqttUser = "";
    device.mqttPassword = "p";
    // Fewer than eight digits in mixed case: the text must return as typed, neither padded nor
    // changed in case.
    device.loRaDevAddr = "1a2B";
    device.loRaAppKey = "00112233445566778899aabbccddeeff";
    device.loRaTxPeriod = 60;
    return profile;
}

// Floats go through "%f": equal to six decimals.
void ExpectSameToSixDecimals(const ParameterProfile& read, const ParameterProfile& written) {
    // Sends a copy of the written floats through the same six-decimal text as the file does, then
    // compares whole profiles. Everything that is not a float therefore has to match exactly.
    ParameterProfile rounded = written;
    for (SensorProfile& sensor : rounded.sensors) {
        for (float* value :
             {&sensor.ch, &sensor.cl, &sensor.thUp1, &sensor.thUp2, &sensor.thDn1, &sensor.thDn2}) {
            *value = static_cast<float>(LeadingDouble(FormatFixed(*value, 6)));
        }
    }
    EXPECT_EQ(read, rounded);
    // Also compares ch as text, the form in which it is stored.
    for (std::size_t channel = 0; channel < kStoredSensorProfiles; ++channel) {
        EXPECT_EQ(FormatFixed(read.sensors[channel].ch, 6),
                  FormatFixed(written.sensors[channel].ch, 6));
    }
}

class ProfileRoundTripTest : public test::TemporaryFolderTest {};

TEST_F(ProfileRoundTripTest, ProfileFile) {
    const ParameterProfile written = Edited();
    const auto path = dir_ / "profile.ini";
    ASSERT_TRUE(SaveProfileFile(path, written));
    ExpectSameToSixDecimals(LoadProfileFile(path), written);

    const std::string text = test::ReadFile(path);
    // Passwords travel as plain text in a profile file; floats have six decimals.
    EXPECT_NE(text.find("WiFiPass=long password !\r\n"), std::string::npos);
    EXPECT_NE(text.find("ThDn1=0.000000\r\n"), std::string::npos);
    // The seven stored sections end at ProfileSensor_6, so the eighth slot must leave no trace in
    // the file.
    EXPECT_EQ(text.find("ProfileSensor_7"), std::string::npos);
}

TEST_F(ProfileRoundTripTest, SettingsStore) {
    const ParameterProfile written = Edited();
    SettingsStore store(dir_ / "settings.ini");
    WriteParameterProfile(store, written);
    ASSERT_TRUE(store.Save());
    // A second store is opened on the same file, so the values compared have been through the disk
    // and not just through the first object's memory.
    ExpectSameToSixDecimals(ReadParameterProfile(SettingsStore(dir_ / "settings.ini")), written);
    // ...and there the passwords and keys are kept protected.
    const std::string text = test::ReadFile(dir_ / "settings.ini");
    // These two searches would also succeed if the keys had not been written at all. The "enc:"
    // check after them shows that the password is there in its protected form.
    EXPECT_EQ(text.find("long password"), std::string::npos);
    EXPECT_EQ(text.find("00112233445566778899aabbccddeeff"), std::string::npos);
    EXPECT_NE(text.find("WiFiPass=enc:"), std::string::npos);
    // Edited() does not set this key, so its default is stored, and in readable form: not each
    // LoRa text is protected.
    EXPECT_NE(text.find("LoRaJoinEUI=2B5E807F99BC1A39"), std::string::npos);
}

TEST_F(ProfileRoundTripTest, WrittenInStoredOrder) {
    const auto path = dir_ / "profile.ini";
    ASSERT_TRUE(SaveProfileFile(path, ParameterProfile()));
    const std::string text = test::ReadFile(path);
    // Finds the offset of a complete line end: with the CRLF added, "WrSensor=1" cannot match
    // "WrSensor=10". The lambda returns a value, which rules out the ASSERT_ macros, so a missing
    // line is reported and npos is still returned.
    const auto at = [&text](const std::string& line) {
        const std::size_t position = text.find(line + "\r\n");
        EXPECT_NE(position, std::string::npos) << line;
        return position;
    };
    EXPECT_LT(at("WrSensor=1"), at("WrModbus=1"));
    EXPECT_LT(at("WrDevScreen=1"), at("WrDevModbus=1"));
    EXPECT_LT(at("WrDevModbus=1"), at("WrDevGnss=1"));
    EXPECT_LT(at("WrDevGnss=1"), at("WrDevWiFi=1"));
    EXPECT_LT(at("[ProfileSensor_0]"), at("[ProfileSensor_6]"));
    EXPECT_LT(at("[ProfileSensor_6]"), at("[Device]"));
    // An unset threshold is written as a plain number and not left out, so the file holds
    // kUnsetThreshold itself.
    EXPECT_NE(text.find("ThUp1=1000000000.000000\r\n"), std::string::npos);
    EXPECT_NE(text.find("CH=-1.000000\r\n"), std::string::npos);
    std::size_t previous = at("[Device]");
    for (const DeviceParameter& parameter : DeviceParameters()) {
        // The search starts at the previous key, so a key stored before its turn in
        // DeviceParameters() is not found and fails the test. The leading CRLF stops a short key
        // from matching the tail of a longer one.
        const std::size_t position = text.find("\r\n" + std::string(parameter.key) + "=", previous);
        ASSERT_NE(position, std::string::npos) << parameter.key;
        previous = position;
    }
}

TEST_F(ProfileRoundTripTest, SavingKeepsTheRestOfAFile) {
    const auto path = dir_ / "profile.ini";
    test::WriteFile(path, "; prepared for line 3\r\n[Notes]\r\nBy=me\r\n[Device]\r\nMqttQos=2\r\n");
    ParameterProfile profile;
    profile.device.mqttQos = 1;
    ASSERT_TRUE(SaveProfileFile(path, profile));
    const std::string text = test::ReadFile(path);
    // rfind with position 0 can match only at the very start, so the comment and the foreign
    // section must still lead the file, byte for byte.
    EXPECT_EQ(text.rfind("; prepared for line 3\r\n[Notes]\r\nBy=me\r\n", 0), 0u);
    // 1 is neither the old 2 nor the default 0, so it can come only from the save.
    EXPECT_EQ(LoadProfileFile(path).device.mqttQos, 1);
}

TEST_F(ProfileRoundTripTest, FileThatCannotBeWrittenOrRead) {
    EXPECT_FALSE(SaveProfileFile(dir_ / "missing" / "profile.ini", ParameterProfile()));
    // A failed load is not reported: it gives the same profile as an empty file. A caller that
    // must tell the two apart needs a check of its own.
    EXPECT_EQ(LoadProfileFile(dir_ / "missing" / "profile.ini"), ReadText(""));
    EXPECT_EQ(LoadProfileFile(dir_), ReadText(""));  // a folder
}

// A file past the limit is no profile, however it is made: a regular file one byte too long, or
// a device that never ends.
TEST_F(ProfileRoundTripTest, AFileLargerThanTheLimitGivesTheDefaults) {
    const std::string profile = "[Device]\r\nMqttQos=1\r\n";
    const auto path = dir_ / "profile.ini";
    // Makes a valid profile of exactly size bytes by adding a comment line: ';' and CRLF take the
    // 3 bytes subtracted, and the x's fill the rest. With the 21 bytes of profile, size 100 gives
    // 76 x's. size must be at least profile.size() + 3, or the unsigned subtraction wraps round.
    const auto padded = [&](std::size_t size) {
        return profile + ";" + std::string(size - profile.size() - 3, 'x') + "\r\n";
    };
    test::WriteFile(path, padded(kMaxProfileFileBytes));
    // The limit itself is still allowed. A value of 1 proves that the file was read, since the
    // default is 0.
    EXPECT_EQ(LoadProfileFile(path).device.mqttQos, 1);
    test::WriteFile(path, padded(kMaxProfileFileBytes + 1));
    EXPECT_EQ(LoadProfileFile(path), ReadText(""));
    // A device has no file size to test beforehand, so the limit must also hold while reading;
    // otherwise this call would not return.
    EXPECT_EQ(LoadProfileFile("/dev/zero"), ReadText(""));
}

TEST_F(ProfileRoundTripTest, LineBreaksInTextsStayOnTheirLine) {
    ParameterProfile profile;
    // Written as it is, this text would end its own line and add a [Device] section with
    // MqttQos=2.
    profile.device.mqttTopic = "a\r\n[Device]\r\nMqttQos=2";
    const auto path = dir_ / "profile.ini";
    ASSERT_TRUE(SaveProfileFile(path, profile));
    const ParameterProfile read = LoadProfileFile(path);
    // 0 is the default the profile was saved with, so nothing in the topic was taken for a key.
    EXPECT_EQ(read.device.mqttQos, 0);
    EXPECT_EQ(read.device.mqttTopic.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kavrim
