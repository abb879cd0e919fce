// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "../CaseName.h"
#include "core/device/DeviceBlockFields.h"
#include "core/device/DeviceGridText.h"
#include "core/device/DeviceParameterCatalogue.h"
#include "core/device/TextCharacters.h"

namespace kavrim {
namespace {

// Checks the text shown for each catalogue row of the device grid: first for values read from the
// detector, then for the profile values about to be written. Read cases take a DeviceState with
// its three block flags set, PutField stores one value where the field tables place that row, and
// ReadValueText must turn it into the expected text. Write cases start from a DeviceProfile and a
// DeviceIdentification and need no detector state. Rows are given by number, so a row inserted
// into the catalogue shifts the numbers used here.
DeviceState StateWithAllBlocks() {
    DeviceState state;
    state.commonValid = state.communicationValid = state.lorawanValid = true;
    return state;
}

// Gives a view into the state, not a copy, so writing through the span changes the state itself.
// The state must outlive the span.
std::span<std::uint8_t> Block(DeviceState& state, DeviceBlock block) {
    switch (block) {
        case DeviceBlock::kCommon:
            return state.common;
        case DeviceBlock::kCommunication:
            return state.communication;
        case DeviceBlock::kLoRaWan:
            return state.lorawan;
    }
    // Reached only by a value outside the enumeration; the empty span then has no bytes to write.
    return {};
}

// Puts a value into the block field of a row: raw bytes when given, otherwise the number.
void PutField(DeviceState& state, int row, std::uint32_t number, const std::string& bytes) {
    // The row must lie in the catalogue, as the pointer is used without a check. A row with no
    // block field stops at the assertion below, which leaves only this helper: the calling test
    // still goes on to its own comparison.
    const auto field = FindDeviceField(DeviceCatalogueRowAt(row)->key);
    ASSERT_TRUE(field.has_value());
    const std::span<std::uint8_t> block = Block(state, field->block);
    // Empty bytes mean "use the number", so this helper cannot store an empty text as such.
    if (bytes.empty()) {
        SetNumberField(block, *field->field, number);
    } else {
        // A value may fill its field to the last byte. A shorter one leaves the remaining bytes as
        // they were.
        ASSERT_LE(bytes.size(), field->field->size);
        std::copy(bytes.begin(), bytes.end(), block.begin() + field->field->offset);
    }
}

// One stored value and the text expected for it. The number counts only while bytes is empty. The
// bytes come from string literals, which end at the first zero byte, so a raw value holding a zero
// needs a std::string built with its length.
struct ReadCase {
    const char* name;
    int row;
    std::uint32_t number;
    std::string bytes;
    std::string shown;
};
using test::PrintTo;

class DeviceReadColumnTest : public testing::TestWithParam<ReadCase> {};

TEST_P(DeviceReadColumnTest, ShowsTheDetectorValue) {
    const ReadCase& c = GetParam();
    DeviceState state = StateWithAllBlocks();
    PutField(state, c.row, c.number, c.bytes);
    EXPECT_EQ(ReadValueText(c.row, state), c.shown);
}

// Block fields hold unsigned 32-bit numbers, so a negative value is passed as its two's
// complement: -1 becomes 4294967295.
constexpr std::uint32_t Negative(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Times are stored in seconds: -12600 is three and a half hours west, and a link timeout of 1800
// shows as 30 minutes. Masks drop their leading zeros, so 3 shows as 11, while the device address
// keeps them to fill eight digits. The masked key shows 32 characters although two bytes were
// stored, since the mask covers the hexadecimal text of the whole field.
INSTANTIATE_TEST_SUITE_P(
    Rules, DeviceReadColumnTest,
    testing::Values(ReadCase{"TimeZoneHalfHourWest", 3, Negative(-12600), "", "-3:30"},
                    ReadCase{"TimeZoneUtc", 3, 0, "", "+0:00"},
                    ReadCase{"TimeZoneNepal", 3, 20700, "", "+5:45"},
                    ReadCase{"TimeZoneNotListed", 3, Negative(-1800), "", "+0:30"},
                    ReadCase{"LanguageOther", 4, 7, "", "английский"},
                    ReadCase{"ThemeLight", 5, 0, "", "светлая"},
                    ReadCase{"MaskThree", 7, 3, "", "11"}, ReadCase{"MaskEmpty", 7, 0, "", ""},
                    ReadCase{"MaskWide", 7, 0x80000001u, "", "1" + std::string(30, '0') + "1"},
                    ReadCase{"AutocalibrationNonZero", 8, 2, "", "включена"},
                    ReadCase{"PollingPeriodUnlisted", 9, 7, "", "7"},
                    ReadCase{"PollingPeriodNegative", 9, Negative(-1), "", "4294967295"},
                    ReadCase{"SoundBitSet", 12, 0b0001, "", "включено"},
                    ReadCase{"SoundBitClear", 13, 0b0001, "", "отключено"},
                    ReadCase{"EnvironmentPressure", 18, 0b0100, "", "включено"},
                    ReadCase{"VibrationListed", 19, 1, "", "при нормальном заряде"},
                    ReadCase{"VibrationOther", 19, 9, "", "включена всегда"},
                    ReadCase{"SignalsCancel", 20, 4, "", "разрешен"},
                    ReadCase{"SleepNever", 22, Negative(-3), "", "никогда"},
                    ReadCase{"SleepMinutes", 22, 10, "", "10"},
                    ReadCase{"GnssOff", 27, 0, "", "отключено"},
                    ReadCase{"CommModeOther", 30, 3, "", "bluetooth"},
                    ReadCase{"CommNameCyrillic", 31, 0, "\xCF\xF0\xE8\xE1\xEE\xF0", "Прибор"},
                    ReadCase{"LinkTimeoutNone", 32, 0, "", "нет"},
                    ReadCase{"LinkTimeoutMinutes", 32, 1800, "", "30"},
                    ReadCase{"WiFiPassMasked", 36, 0, "secret12", MaskedText("secret12")},
                    ReadCase{"DevicePort", 39, 502, "", "502"},
                    ReadCase{"MqttTopic", 45, 0, "kavrim/data", "kavrim/data"},
                    ReadCase{"LoRaModeOther", 48, 5, "", "отключено"},
                    ReadCase{"LoRaModeBoth", 48, 2, "", "передача показаний и прием оповещений"},
                    ReadCase{"TransmissionPeriod", 49, 900, "", "15"},
                    ReadCase{"DataRateAdaptive", 50, Negative(-2), "", "ADR"},
                    ReadCase{"DataRateTwo", 50, 3, "", "DR2"},
                    ReadCase{"RegionListed", 51, 5, "", "EU868"},
                    ReadCase{"RegionAboveNine", 51, 12, "", "RU864"},
                    ReadCase{"ActivationOther", 52, 3, "", "ABP"},
                    ReadCase{"DevAddr", 53, 0x00AB12CDu, "", "00AB12CD"},
                    ReadCase{"JoinEuiInStoredOrder", 54, 0, "\x2B\x5E\x80\x7F\x99\xBC\x1A\x39",
                             "2B5E807F99BC1A39"},
                    ReadCase{"AppKeyMasked", 55, 0, "\x01\x02", MaskedText(std::string(32, '0'))}),
    test::CaseName());

// The flags are cleared one after another, and after each step a row of a block that is still
// valid must keep its text. Rows 3, 31 and 53 stand for the common, communication and LoRaWAN
// blocks.
TEST(DeviceReadColumnTest, RowsOfBlocksNotReadStayEmpty) {
    DeviceState state = StateWithAllBlocks();
    PutField(state, 3, 10800, "");
    PutField(state, 31, 0, "dev");
    PutField(state, 53, 1, "");
    state.commonValid = false;
    EXPECT_EQ(ReadValueText(3, state), "");
    EXPECT_EQ(ReadValueText(31, state), "dev");
    state.communicationValid = false;
    EXPECT_EQ(ReadValueText(31, state), "");
    EXPECT_EQ(ReadValueText(53, state), "00000001");
    state.lorawanValid = false;
    EXPECT_EQ(ReadValueText(53, state), "");
    // With no block left, the whole catalogue must be empty, including the serial number and date
    // rows, whose own flags were never set.
    for (int row = 0; row < kDeviceCatalogueRowCount; ++row) {
        EXPECT_EQ(ReadValueText(row, state), "") << row;
    }
}

// The serial number has its own flag, apart from the three blocks: the stored text stays hidden
// until that flag is set.
TEST(DeviceReadColumnTest, IdentificationValues) {
    DeviceState state;
    state.serialNumber = "00000041";
    EXPECT_EQ(ReadValueText(1, state), "");
    state.serialNumberValid = true;
    EXPECT_EQ(ReadValueText(1, state), "00000041");
    EXPECT_EQ(ReadValueText(0, state), "");

    // Three results are kept apart: std::nullopt while the value is not valid, a question mark
    // when it is valid but empty, and otherwise the text itself.
    EXPECT_EQ(DevEuiText(state), std::nullopt);
    state.devEuiValid = true;
    EXPECT_EQ(DevEuiText(state), "?");
    state.devEui = "70B3D57ED0001234";
    EXPECT_EQ(DevEuiText(state), "70B3D57ED0001234");
}

// The detector keeps the start of the calendar date as if it were UTC; the PC shows it in its
// own time, so a PC west of Greenwich sees the day before.
TEST(DeviceReadColumnTest, VerificationDateInLocalTime) {
    // The text is copied at once, because setenv may invalidate the pointer from getenv. Later the
    // pointer is only compared with null.
    const char* saved = std::getenv("TZ");
    const std::string previous = saved != nullptr ? saved : "";
    DeviceState state;
    state.verificationDate = 1709596800;  // 2024-03-05 00:00 UTC
    EXPECT_EQ(ReadValueText(2, state), "");
    state.verificationDateValid = true;

    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    EXPECT_EQ(ReadValueText(2, state), "05.03.2024");
    ::setenv("TZ", "EST5", 1);
    ::tzset();
    // EST5 is five hours behind UTC, so midnight of 5 March is 19:00 on 4 March.
    EXPECT_EQ(ReadValueText(2, state), "04.03.2024");

    // Puts the zone back for the tests that follow in this process. A variable that was not set is
    // removed again, since an empty TZ is not the same as none. The checks above are EXPECT, so a
    // failed one still reaches this point.
    if (saved != nullptr) {
        ::setenv("TZ", previous.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

TEST(DeviceValueToWriteTest, DefaultProfileAsShown) {
    const DeviceProfile profile;
    const DeviceIdentification identification{41, {5, 3, 2024}};
    // Pairs of row and text for an unchanged profile. Row 0 is a group heading and has no value;
    // the serial number 41 is filled up to eight digits.
    const std::pair<int, std::string> shown[] = {
        {0, ""},
        {1, "00000041"},
        {2, "05.03.2024"},
        {3, "+3:00"},
        {4, "русский"},
        {5, "темная"},
        {7, "11111"},
        {8, "включена"},
        {9, "5"},
        {10, "30"},
        {12, "включено"},
        {19, "включена всегда"},
        {22, "5"},
        {23, "31"},
        {25, "3"},
        {27, "отключено"},
        {31, "kavrimdev"},
        {32, "60"},
        {33, "5"},
        {36, MaskedText("8073916425")},
        {39, "502"},
        {44, MaskedText("8073916425")},
        {46, "0"},
        {48, "отключено"},
        {49, "15"},
        {50, "DR0"},
        {51, "RU864"},
        {52, "ABP"},
        {53, "00000001"},
        {54, "2B5E807F99BC1A39"},
        {55, MaskedText(std::string(32, 'x'))},
    };
    for (const auto& [row, text] : shown) {
        EXPECT_EQ(ValueToWriteText(row, profile, identification), text) << row;
    }
    // The cell masks the password, but the editor must receive the real text, or editing would
    // start from the mask characters.
    EXPECT_EQ(EditorText(36, profile, identification), "8073916425");
}

TEST(DeviceValueToWriteTest, ValuesNoOptionStandsFor) {
    DeviceProfile profile;
    const DeviceIdentification identification;
    // 3000 seconds are 50 minutes, which no option offers: there is no key to select, yet the cell
    // still shows the offset. The same split holds for autoc, where 5 selects nothing but reads as
    // switched on.
    profile.timezone = 3000;
    profile.autoc = 5;
    profile.loRaRegion = 11;
    EXPECT_EQ(SelectedOptionKey(3, profile), std::nullopt);
    EXPECT_EQ(ValueToWriteText(3, profile, identification), "+0:50");
    EXPECT_EQ(SelectedOptionKey(8, profile), std::nullopt);
    EXPECT_EQ(ValueToWriteText(8, profile, identification), "включена");
    EXPECT_EQ(ValueToWriteText(51, profile, identification), "RU864");

    profile.timezone = -12600;
    // Rows 12 and 13 each look at one bit of the same number: 0b0101 gives 1 for row 12 and 0 for
    // row 13.
    profile.sound = 0b0101;
    EXPECT_EQ(SelectedOptionKey(3, profile), 10);
    EXPECT_EQ(SelectedOptionKey(12, profile), 1);
    EXPECT_EQ(SelectedOptionKey(13, profile), 0);
    EXPECT_EQ(SelectedOptionKey(31, profile), std::nullopt);  // a text row
}

}  // namespace
}  // namespace kavrim
