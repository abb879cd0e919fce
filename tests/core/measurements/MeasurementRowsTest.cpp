// SPDX-License-Identifier: GPL-3.0-or-later
// What the measurements page shows of a polled detector: the channel rows with their reading,
// state text and shade, the environment rows with their limits, and the graph pane titles.
#include <gtest/gtest.h>

#include "../CaseName.h"
#include "core/base/ByteOrder.h"
#include "core/measurements/MeasurementRows.h"
#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

using test::CaseName;
using test::PrintTo;

// The tests store these two codes in the channel records and look up the expected formula and unit
// text under the same codes, so no expectation spells out a catalogue text.
constexpr int kSubstance = 1;
constexpr int kDisplayUnit = 1;

// A detector polling `channels` channels, each with a valid record of one substance and
// measurements read.
DeviceState Polled(int channels) {
    DeviceState state;
    // One bit per channel, lowest first: three channels give (1 << 3) - 1 = 7, bits 0 to 2.
    SetCommonField(state.common, CommonField::kSensorsMask, (1 << channels) - 1);
    state.commonValid = true;
    // `channels` is not checked against the size of the arrays indexed here, so a caller must keep
    // it within them; the tests below use 2 and 3.
    for (int i = 0; i < channels; ++i) {
        ChannelRecord& record = state.channelRecords[static_cast<std::size_t>(i)];
        layout::StoreField(record, layout::channel_record::kSubstance, kSubstance);
        layout::StoreField(record, layout::channel_record::kDisplayUnit, kDisplayUnit);
        layout::StoreField(record, layout::channel_record::kPollingEnabled, 1);
        state.channelRecordValid[static_cast<std::size_t>(i)] = true;
        // Values travel as the bit pattern of a float. 12.5 has an exact float form, so the
        // expected text "12.5" does not depend on rounding.
        state.channelValues[static_cast<std::size_t>(i)] = BitsFromFloat(12.5f);
    }
    // The flags stand apart from the data they cover. Tests clear a flag, leave the stored bytes
    // alone and expect the texts to disappear.
    state.channelStatusValid = true;
    state.channelValuesValid = true;
    return state;
}

// Returns an owning string because the expectations join it to other text with +.
std::string Unit() {
    return std::string(UnitDisplayText(kDisplayUnit));
}

// One status byte with its value bits, and what the second row must then show.
struct ChannelCase {
    const char* name;
    std::uint8_t status;
    std::uint32_t value;
    const char* state;
    // Set it only for a value of 12.5: the test body expects the fixed text "12.5" and the unit
    // whenever this is true, and an empty text without a unit otherwise.
    bool reading;
    RowShade shade;
};

class ChannelRow : public ::testing::TestWithParam<ChannelCase> {};

// The status bytes are sums of single bits, as the expected texts show: 0x01 switched off, 0x02
// faulty, 0x04 threshold passed, 0x08 downwards, 0x10 the second threshold. So 0x1C = 0x10 + 0x08
// + 0x04 is threshold 2 downwards, and 0x06 = 0x04 + 0x02 is a faulty sensor whose threshold bit
// must be ignored. NoValue has a clean status and lacks only the reading, which alone must not
// shade the row.
INSTANTIATE_TEST_SUITE_P(
    States, ChannelRow,
    ::testing::Values(ChannelCase{"InOrder", 0x00, BitsFromFloat(12.5f), "", true, RowShade::kNone},
                      ChannelCase{"Threshold1Up", 0x04, BitsFromFloat(12.5f), "превышен порог 1",
                                  true, RowShade::kAlarm},
                      ChannelCase{"Threshold2Up", 0x14, BitsFromFloat(12.5f), "превышен порог 2",
                                  true, RowShade::kAlarm},
                      ChannelCase{"Threshold1Down", 0x0C, BitsFromFloat(12.5f),
                                  "превышен порог 1 (вниз)", true, RowShade::kAlarm},
                      ChannelCase{"Threshold2Down", 0x1C, BitsFromFloat(12.5f),
                                  "превышен порог 2 (вниз)", true, RowShade::kAlarm},
                      // A faulty sensor's value is not shown, whatever else the byte says.
                      ChannelCase{"Faulty", 0x06, BitsFromFloat(12.5f), "датчик неисправен", false,
                                  RowShade::kAlarm},
                      ChannelCase{"SwitchedOff", 0x01, BitsFromFloat(12.5f), "канал отключен",
                                  false, RowShade::kDisabled},
                      // Switched off and faulty: the off text, the alarm shade.
                      ChannelCase{"SwitchedOffAndFaulty", 0x03, BitsFromFloat(12.5f),
                                  "канал отключен", false, RowShade::kAlarm},
                      ChannelCase{"NoValue", 0x00, kAbsentValue, "", false, RowShade::kNone}),
    CaseName());

// Two channels are polled and only index 1 is altered, so a row built from the wrong index would
// show the other channel's data. The row's label counts from one: index 1 is channel "2".
TEST_P(ChannelRow, ShowsTheStateTextReadingAndShade) {
    const ChannelCase& test = GetParam();
    DeviceState state = Polled(2);
    state.channelStatus[1] = test.status;
    state.channelValues[1] = test.value;
    const std::vector<MeasurementChannelRow> rows = MeasurementChannelRows(state);
    // Stops the test before rows[1] is indexed if the row is not there.
    ASSERT_EQ(rows.size(), 2u);
    const MeasurementChannelRow& row = rows[1];
    EXPECT_EQ(row.channel, "2");
    EXPECT_EQ(row.component, SubstanceFormula(kSubstance));
    EXPECT_EQ(row.state, test.state);
    EXPECT_EQ(row.reading, test.reading ? "12.5 " + Unit() : "");
    EXPECT_EQ(row.shade, test.shade);
}

// The steps work on one state and keep what earlier steps set, so their order matters: each result
// must be explained by the newest change alone.
TEST(MeasurementChannelRows, FollowTheMaskAndWhatWasRead) {
    DeviceState state = Polled(3);
    EXPECT_EQ(MeasurementChannelRows(state).size(), 3u);

    // Without a valid record: no component, the reading without its unit.
    state.channelRecordValid[0] = false;
    // The record's bytes still hold the substance and the unit; only its flag is cleared. The row
    // must therefore go by the flag, and the value itself is still shown because it was read
    // separately.
    std::vector<MeasurementChannelRow> rows = MeasurementChannelRows(state);
    EXPECT_EQ(rows[0].component, "");
    EXPECT_EQ(rows[0].reading, "12.5");

    // Measurements not read: neither reading nor state.
    state.channelValuesValid = false;
    // With values read, 0x14 gives the threshold 2 text and the alarm shade. channelStatusValid is
    // still true here, so clearing channelValuesValid alone has to blank the state and the shade
    // as well.
    state.channelStatus[1] = 0x14;
    rows = MeasurementChannelRows(state);
    EXPECT_EQ(rows[1].reading, "");
    EXPECT_EQ(rows[1].state, "");
    EXPECT_EQ(rows[1].shade, RowShade::kNone);

    // Mask 0, or a common block not read: no rows.
    SetCommonField(state.common, CommonField::kSensorsMask, 0);
    EXPECT_TRUE(MeasurementChannelRows(state).empty());
    // Built anew so that the mask is nonzero again; otherwise the empty result below could come
    // from the mask and not from commonValid.
    state = Polled(3);
    state.commonValid = false;
    EXPECT_TRUE(MeasurementChannelRows(state).empty());
    EXPECT_EQ(ShownChannelCount(state), 0);
}

// Channel indexes count from zero. A title needs a polled channel, a valid record and a channel
// that is not switched off; each later line takes one of these away and expects no title at all,
// not an empty one.
TEST(ChannelGraphTitle, NamesTheSubstanceAndUnitOfAChannelInUse) {
    DeviceState state = Polled(3);
    const std::string title = std::string(SubstanceFormula(kSubstance)) + ", " + Unit();
    EXPECT_EQ(ChannelGraphTitle(state, 0), title);
    state.channelStatus[1] = 0x01;  // switched off
    EXPECT_EQ(ChannelGraphTitle(state, 1), std::nullopt);
    state.channelRecordValid[2] = false;
    EXPECT_EQ(ChannelGraphTitle(state, 2), std::nullopt);
    // Three channels occupy indexes 0 to 2, so 3 is the first index past the mask.
    EXPECT_EQ(ChannelGraphTitle(state, 3), std::nullopt);  // not polled
}

// The environment as the detector reported it.
struct EnvironmentCase {
    const char* name;
    float temperature;
    float humidity;
    float pressure;
    // The cases tie the codes to texts: 0 shows the charge in percent, 2 full, 3 too cold, 5 no
    // battery. Code 1, charging, is covered by the last test. Codes 3 and 5 are alarms by
    // themselves, while 0 is one only when the charge is low.
    std::int32_t batteryState;
    std::int32_t batteryCharge;
    std::uint32_t batteryVoltage;
    // In tenths of a degree: 215 is shown as 21.5.
    std::int32_t batteryTemperature;
    // Rows 1..3 and 5..7: the value and whether the row is an alarm.
    std::array<const char*, 6> values;
    // Both arrays follow the order of `shown` in the test body, so the three must be changed
    // together.
    std::array<bool, 6> alarms;
};

class EnvironmentRows : public ::testing::TestWithParam<EnvironmentCase> {};

// The first two cases sit on either side of limits: charge 11 passes and 10 is an alarm, 2900 mV
// passes and 2899 is an alarm. Humidity is limited at both ends, hence the separate case with
// 96.0. Pressure has one decimal at 88.0 but none at 100 or more, so 125.5 becomes "126". A
// battery temperature of -999 is still shown as -99.9, while -1000 counts as absent: empty and no
// alarm.
INSTANTIATE_TEST_SUITE_P(
    Limits, EnvironmentRows,
    ::testing::Values(EnvironmentCase{"AtTheLimits",
                                      50.0f,
                                      95.0f,
                                      88.0f,
                                      0,
                                      11,
                                      2900,
                                      -999,
                                      {"50.0 град.C", "95.0%", "88.0 кПа", "заряд 11%", "2900 мВ",
                                       "-99.9 град.C"},
                                      {false, false, false, false, false, false}},
                      EnvironmentCase{
                          "JustPastTheLimits",
                          -40.5f,
                          29.5f,
                          125.5f,
                          0,
                          10,
                          2899,
                          -1000,
                          {"-40.5 град.C", "29.5%", "126 кПа", "заряд 10%", "2899 мВ", ""},
                          {true, true, true, true, true, false}},
                      EnvironmentCase{"HumidityHighPressureFine",
                                      21.5f,
                                      96.0f,
                                      100.0f,
                                      2,
                                      100,
                                      4100,
                                      215,
                                      {"21.5 град.C", "96.0%", "100 кПа", "полностью заряжен",
                                       "4100 мВ", "21.5 град.C"},
                                      {false, true, false, false, false, false}},
                      EnvironmentCase{"BatteryTooCold",
                                      -10.0f,
                                      50.0f,
                                      100.0f,
                                      3,
                                      50,
                                      3700,
                                      -150,
                                      {"-10.0 град.C", "50.0%", "100 кПа", "низкая температура!",
                                       "3700 мВ", "-15.0 град.C"},
                                      {false, false, false, true, false, false}},
                      EnvironmentCase{"NoBattery",
                                      21.5f,
                                      50.0f,
                                      100.0f,
                                      5,
                                      0,
                                      0,
                                      0,
                                      {"21.5 град.C", "50.0%", "100 кПа", "отсутствует", "", ""},
                                      {false, false, false, true, false, false}}),
    CaseName());

TEST_P(EnvironmentRows, ShowTheValuesAndMarkThoseOutOfRange) {
    const EnvironmentCase& test = GetParam();
    DeviceState state;
    state.temperature = BitsFromFloat(test.temperature);
    state.humidity = BitsFromFloat(test.humidity);
    state.pressure = BitsFromFloat(test.pressure);
    state.batteryState = test.batteryState;
    state.batteryCharge = test.batteryCharge;
    state.batteryVoltage = test.batteryVoltage;
    state.batteryTemperature = test.batteryTemperature;
    // Without this flag every row stays empty, as the next test shows.
    state.environmentValid = true;
    const auto rows = MeasurementEnvironmentRows(state);
    const std::array<int, 6> shown = {kTemperatureRow,  kHumidityRow,       kPressureRow,
                                      kBatteryStateRow, kBatteryVoltageRow, kBatteryTemperatureRow};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Adds the row's label to a failure, since the two checks below read the same for all six
        // rows.
        SCOPED_TRACE(rows[static_cast<std::size_t>(shown[i])].label);
        EXPECT_EQ(rows[static_cast<std::size_t>(shown[i])].value, test.values[i]);
        EXPECT_EQ(rows[static_cast<std::size_t>(shown[i])].alarm, test.alarms[i]);
    }
}

TEST(MeasurementEnvironmentRows, LeaveWhatIsAbsentOrUnreadEmpty) {
    DeviceState state;
    for (const MeasurementEnvironmentRow& row : MeasurementEnvironmentRows(state)) {
        EXPECT_EQ(row.value, "") << row.label;
        EXPECT_FALSE(row.alarm) << row.label;
    }
    state.environmentValid = true;
    state.batteryState = 1;
    state.batteryVoltage = 3900;
    auto rows = MeasurementEnvironmentRows(state);
    // Nothing assigned the temperature, so a fresh state must itself hold the absent pattern; a
    // zero would be shown as a real temperature. Absent must not count as out of range either,
    // hence no alarm.
    EXPECT_EQ(rows[kTemperatureRow].value, "");  // FFFFFFFF
    EXPECT_FALSE(rows[kTemperatureRow].alarm);
    EXPECT_EQ(rows[kBatteryStateRow].value, "идет заряд...");

    // The position: both coordinates or nothing; the satellite system when it was GLONASS.
    state.positionValid = true;
    state.latitude = BitsFromFloat(55.75f);
    // Only the latitude is set so far; the longitude still has its initial absent value, and half
    // a position must not be shown.
    EXPECT_EQ(MeasurementEnvironmentRows(state)[kCoordinatesRow].value, "");
    state.longitude = BitsFromFloat(37.62f);
    state.glonass = 1;
    // 55.75 is exact as a float, but the float nearest to 37.62 lies slightly below it and prints
    // as 37.619999 with six decimals.
    EXPECT_EQ(MeasurementEnvironmentRows(state)[kCoordinatesRow].value,
              "55.750000, 37.619999 (ГЛОНАСС)");
    EXPECT_TRUE(MeasurementEnvironmentRows(state)[kCoordinatesRow].boldLabel);
}

}  // namespace
}  // namespace kavrim
