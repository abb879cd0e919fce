// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "../CaseName.h"
#include "DeviceTestSupport.h"
#include "core/device/DeviceGridEdit.h"
#include "core/device/TextCharacters.h"

namespace kavrim {
namespace {

using test::ConfiguredDefault;
using test::ProfileValue;

// A newly built profile must carry the same defaults as ConfiguredDefault returns. The edit cases
// below count on this, since a refused secret falls back to its default.
TEST(DeviceGridEditTest, SecretDefaultsComeFromTheDefaultsFile) {
    EXPECT_EQ(ConfiguredDefault("WiFiPass"), "8073916425");
    EXPECT_EQ(ConfiguredDefault("MqttPassword"), "8073916425");
    EXPECT_EQ(ConfiguredDefault("LoRaAppKey"), "C32FE4075384BBCB50E8852EF74AEB09");
    EXPECT_EQ(ConfiguredDefault("LoRaNwkKey"), "C39D04E7A15B86F2D07E9A3C5B18F64B");
    const DeviceProfile profile;
    EXPECT_EQ(profile.wiFiPass, "8073916425");
    EXPECT_EQ(profile.loRaNwkKey, "C39D04E7A15B86F2D07E9A3C5B18F64B");
}

// Each case starts from a new profile, so where the typed text is refused, the expected value is
// the default and not something left by an earlier case.
struct TextEditCase {
    const char* name;
    int row;
    std::string typed;
    const char* key;
    std::string value;  // the profile value afterwards
    // This can differ from the stored value: the sensor mask is stored as a decimal number and
    // shown in binary, and secrets are shown masked.
    std::string cell;   // what column 2 shows afterwards
};
using test::PrintTo;

class DeviceTextEditTest : public testing::TestWithParam<TextEditCase> {};

TEST_P(DeviceTextEditTest, SetsProfileAndCell) {
    const TextEditCase& c = GetParam();
    DeviceProfile profile;
    DeviceIdentification identification;
    const DeviceEditResult result = EditDeviceText(c.row, c.typed, profile, identification);
    // Accepted means that the row takes text, not that the text was good: a port of 65536 is
    // accepted too, and the default is written in its place.
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(ProfileValue(profile, c.key), c.value);
    EXPECT_EQ(result.cellText, c.cell);
    // None of these rows is the serial number row, so the flag must stay clear.
    EXPECT_FALSE(result.serialNumberChanged);
}

// Longer than the 31 characters that the password and topic rows keep, so those cases show the
// cut.
const std::string kLongText(40, 'w');
// The mask depends on the length alone, so any ten characters give the cell of the ten-character
// default password.
const std::string kTenBullets = MaskedText("0123456789");

// Bad input takes one of two ways. Text that is too long for a name, address or password is cut
// and kept: 31 characters for the password and topic, 15 for the device name and the MQTT address.
// Text that breaks a format gives way to the default: a port outside 1 to 65535, a non-hex or
// over-long key, a WiFi password under 8 characters. The sensor mask is read as binary, so "101"
// stores 5; an eighth digit or a 2 brings back 31, shown as 11111. The device name is cut by
// characters, not bytes: its 15 kept characters include 14 Cyrillic letters, which take two bytes
// each in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceTextEditTest,
    testing::Values(
        TextEditCase{"MaskLeadingZeros", 7, "0000011", "SensorsMask", "3", "11"},
        TextEditCase{"MaskTrimmed", 7, " 101 ", "SensorsMask", "5", "101"},
        TextEditCase{"MaskTwo", 7, "12", "SensorsMask", "31", "11111"},
        TextEditCase{"MaskEightChars", 7, "00000011", "SensorsMask", "31", "11111"},
        TextEditCase{"MaskEmpty", 7, "", "SensorsMask", "31", "11111"},
        TextEditCase{"MaskAllZero", 7, "0000000", "SensorsMask", "0", ""},
        TextEditCase{"DevicePortEmpty", 39, "", "DevicePort", "502", "502"},
        TextEditCase{"DevicePortZero", 39, "0", "DevicePort", "502", "502"},
        TextEditCase{"DevicePortTooHigh", 39, "65536", "DevicePort", "502", "502"},
        TextEditCase{"DevicePortTop", 39, "65535", "DevicePort", "65535", "65535"},
        TextEditCase{"MqttPortEmpty", 42, "", "MqttPort", "1883", "1883"},
        TextEditCase{"MqttPortKept", 42, "8883", "MqttPort", "8883", "8883"},
        TextEditCase{"DevAddrNotHex", 53, "12G", "LoRaDevAddr", "00000001", "00000001"},
        TextEditCase{"DevAddrTrimmed", 53, " 1a2B ", "LoRaDevAddr", "1a2B", "1a2B"},
        TextEditCase{"DevAddrNineDigits", 53, "123456789", "LoRaDevAddr", "00000001", "00000001"},
        TextEditCase{"DevAddrEmpty", 53, "  ", "LoRaDevAddr", "00000001", "00000001"},
        TextEditCase{"JoinEuiSixteenDigits", 54, "0123456789abcDEF", "LoRaJoinEUI",
                     "0123456789abcDEF", "0123456789abcDEF"},
        TextEditCase{"JoinEuiSeventeenDigits", 54, "0123456789ABCDEF0", "LoRaJoinEUI",
                     "2B5E807F99BC1A39", "2B5E807F99BC1A39"},
        TextEditCase{"AppKeyNotHex", 55, "key", "LoRaAppKey", "C32FE4075384BBCB50E8852EF74AEB09",
                     std::string(MaskedText(std::string(32, 'x')))},
        TextEditCase{"NwkKeyShort", 56, "AB", "LoRaNwkKey", "AB", MaskedText("AB")},
        TextEditCase{"WiFiPassSevenChars", 36, "1234567", "WiFiPass", "8073916425", kTenBullets},
        TextEditCase{"WiFiPassEightChars", 36, "12345678", "WiFiPass", "12345678",
                     MaskedText("12345678")},
        TextEditCase{"WiFiPassCut", 36, kLongText, "WiFiPass", kLongText.substr(0, 31),
                     MaskedText(kLongText.substr(0, 31))},
        TextEditCase{"MqttPasswordOneChar", 44, "x", "MqttPassword", "x", MaskedText("x")},
        TextEditCase{"MqttPasswordEmpty", 44, "", "MqttPassword", "8073916425", kTenBullets},
        TextEditCase{"MqttUserEmpty", 43, "", "MqttUser", "kavrimuser", "kavrimuser"},
        TextEditCase{"MqttTopicCut", 45, kLongText, "MqttTopic", kLongText.substr(0, 31),
                     kLongText.substr(0, 31)},
        TextEditCase{"CommNameEmpty", 31, "", "CommName", "kavrimdev", "kavrimdev"},
        TextEditCase{"CommNameCutByCharacters", 31, "Газоанализатор-01", "CommName",
                     "Газоанализатор-", "Газоанализатор-"},
        TextEditCase{"SsidEmpty", 35, "", "WiFiSsid", "kavrimap", "kavrimap"},
        TextEditCase{"DeviceIpEmpty", 38, "", "DeviceIp", "192.168.4.100", "192.168.4.100"},
        TextEditCase{"MqttIpCut", 41, "192.168.100.200:1", "MqttIp", "192.168.100.200",
                     "192.168.100.200"}),
    test::CaseName());

// The key is the chosen entry's position in the drop-down, and the stored value may be something
// else: in the polling period row, key 3 stores 10.
struct OptionEditCase {
    const char* name;
    int row;
    int key;
    const char* profileKey;
    std::string value;
    std::string cell;
};

class DeviceOptionEditTest : public testing::TestWithParam<OptionEditCase> {};

// An accepted result again says only that the row is a drop-down, since a key outside its list is
// accepted as well and replaced by a fallback.
TEST_P(DeviceOptionEditTest, SetsProfileAndCell) {
    const OptionEditCase& c = GetParam();
    DeviceProfile profile;
    const DeviceEditResult result = EditDeviceOption(c.row, c.key, profile);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(ProfileValue(profile, c.profileKey), c.value);
    EXPECT_EQ(result.cellText, c.cell);
}

// Stored values and cell texts may use different units: the link timeout stores 300 and shows 5,
// and the transmission period stores 60 and shows 1. Time zones are stored in seconds, so -3:30 is
// -3.5 * 3600 = -12600. The on/off rows change one bit of a shared number and leave the rest: 13
// is 1101 in binary, with only the bit worth 2 off among the lowest four. In the data rate row key
// 0 is the adaptive choice, so the fixed rates sit one higher and key 7 shows DR6. Keys past the
// end fall back: 38 gives offset 0 and 99 gives period 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceOptionEditTest,
    testing::Values(OptionEditCase{"TimeZoneHalfHour", 3, 10, "Timezone", "-12600", "-3:30"},
                    OptionEditCase{"TimeZoneUtc", 3, 14, "Timezone", "0", "+0:00"},
                    OptionEditCase{"TimeZoneLast", 3, 37, "Timezone", "50400", "+14:00"},
                    OptionEditCase{"TimeZoneOutside", 3, 38, "Timezone", "0", "+0:00"},
                    OptionEditCase{"Language", 4, 1, "Language", "1", "английский"},
                    OptionEditCase{"PollingPeriod", 9, 3, "MePeriod", "10", "10"},
                    OptionEditCase{"PollingPeriodOutside", 9, 99, "MePeriod", "5", "5"},
                    OptionEditCase{"SoundBitCleared", 13, 0, "Sound", "13", "отключено"},
                    OptionEditCase{"EnvironmentBitSet", 18, 1, "Environment", "7", "включено"},
                    OptionEditCase{"Vibration", 19, 1, "Vibro", "1", "при нормальном заряде"},
                    OptionEditCase{"SleepNever", 22, 0, "Sleep", "0", "никогда"},
                    OptionEditCase{"LinkTimeoutInSeconds", 32, 1, "CommTimeout", "300", "5"},
                    OptionEditCase{"LinkTimeoutNone", 32, 0, "CommTimeout", "0", "нет"},
                    OptionEditCase{"TransmissionPeriod", 49, 0, "LoRaTxPeriod", "60", "1"},
                    OptionEditCase{"DataRateSix", 50, 7, "LoRaDataRate", "7", "DR6"},
                    OptionEditCase{"DataRateAdaptive", 50, 0, "LoRaDataRate", "0", "ADR"},
                    OptionEditCase{"Region", 51, 5, "LoRaRegion", "5", "EU868"},
                    OptionEditCase{"Activation", 52, 0, "LoRaActivation", "0", "OTAA"}),
    test::CaseName());

// The number goes to the identification and not to the profile, which must still equal a new one
// at the end. The cell pads it to eight digits. A negative entry becomes 0 instead of wrapping
// round to a huge unsigned value.
TEST(DeviceGridEditTest, SerialNumberRow) {
    DeviceProfile profile;
    DeviceIdentification identification;
    DeviceEditResult result = EditDeviceText(1, "42", profile, identification);
    EXPECT_TRUE(result.serialNumberChanged);
    EXPECT_EQ(identification.serialNumber, 42u);
    EXPECT_EQ(result.cellText, "00000042");
    result = EditDeviceText(1, "-5", profile, identification);
    EXPECT_EQ(identification.serialNumber, 0u);
    EXPECT_EQ(result.cellText, "00000000");
    EXPECT_EQ(profile, DeviceProfile());
}

// The order of the edits matters: the first one sets a date, and the refused ones must then show
// that date again, not an empty or default one. 30.02.2024 has the right form but names no real
// day, so checking the pattern alone would let it through. A valid new date does not raise the
// serial number flag.
TEST(DeviceGridEditTest, VerificationDateRowKeepsTheDateOnNonsense) {
    DeviceProfile profile;
    DeviceIdentification identification;
    EXPECT_EQ(EditDeviceText(2, "5.3.2024", profile, identification).cellText, "05.03.2024");
    EXPECT_EQ(identification.verificationDate, (CalendarDate{5, 3, 2024}));
    EXPECT_EQ(EditDeviceText(2, "30.02.2024", profile, identification).cellText, "05.03.2024");
    EXPECT_EQ(EditDeviceText(2, "tomorrow", profile, identification).cellText, "05.03.2024");
    EXPECT_FALSE(EditDeviceText(2, "1.1.2025", profile, identification).serialNumberChanged);
}

// Each edit function takes only rows of its own kind, so a row number passed to the wrong one is
// refused instead of being written through the wrong path. Row 57 is one past the last row, and
// row 6 is a group head.
TEST(DeviceGridEditTest, EditsOfTheWrongKindAreNotTaken) {
    DeviceProfile profile;
    DeviceIdentification identification;
    EXPECT_FALSE(EditDeviceText(3, "7", profile, identification).accepted);   // drop-down
    EXPECT_FALSE(EditDeviceText(0, "1", profile, identification).accepted);   // group
    EXPECT_FALSE(EditDeviceText(57, "1", profile, identification).accepted);  // no such row
    EXPECT_FALSE(EditDeviceOption(31, 0, profile).accepted);                  // text edit
    EXPECT_FALSE(EditDeviceOption(6, 0, profile).accepted);
    // A refused edit must leave no trace, so the profile is compared as a whole.
    EXPECT_EQ(profile, DeviceProfile());
}

// Only a group's head row works its switch. The switches are changed in place, and the return
// value tells whether the row was a head.
TEST(DeviceGridEditTest, GroupRowsSetTheirSwitch) {
    DeviceGroupSwitches switches = kAllDeviceGroupsChecked;
    EXPECT_TRUE(EditDeviceGroup(21, false, switches));
    EXPECT_FALSE(IsChecked(switches, DeviceGroup::kScreen));
    EXPECT_TRUE(EditDeviceGroup(47, false, switches));
    EXPECT_FALSE(IsChecked(switches, DeviceGroup::kLoRa));
    // Switched on again so that the last check means something: with the switch already off, a
    // wrong change through row 22 would go unnoticed.
    EXPECT_TRUE(EditDeviceGroup(21, true, switches));
    EXPECT_TRUE(IsChecked(switches, DeviceGroup::kScreen));
    // Row 22 belongs to the screen group but is not its head, so the call reports false and the
    // group stays checked.
    EXPECT_FALSE(EditDeviceGroup(22, false, switches));
    EXPECT_TRUE(IsChecked(switches, DeviceGroup::kScreen));
}

}  // namespace
}  // namespace kavrim
