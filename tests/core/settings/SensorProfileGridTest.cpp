// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor parameter grid's rows: what column 2 shows and how edits change the profile.

#include <gtest/gtest.h>

#include <string>

#include "core/sensors/SubstanceCatalogue.h"
#include "core/settings/SensorProfileGrid.h"

namespace kavrim {
namespace {

// Checks the grid rows as functions over a SensorProfile: the Edit functions change it, and
// SensorValueToWriteText shows what a row would then write. Limits and thresholds that are not set
// come from the catalogue entry of the chosen substance and range, so an edit either overrides
// that entry or returns to it. Most tests therefore start from Chosen, which picks the substance
// first. The constants are indexes into the substance list.
constexpr int kCo = 14;
constexpr int kHcl = 4;
constexpr int kCh4 = 7;
constexpr int kO2 = 6;

// Goes through the edit of the analyte row and does not set casIndex directly, so that the range
// is chosen along with the substance.
SensorProfile Chosen(int substance) {
    SensorProfile profile;
    EditSensorOption(kAnalyteRow, substance, profile);
    return profile;
}

TEST(SensorProfileGridTest, ChoosingASubstanceSetsItsSecondRange) {
    const SensorProfile ch4 = Chosen(kCh4);
    // Range indexes count from 0 and the text shown from 1, so index 1 appears as "2".
    EXPECT_EQ(ch4.rangeIndex, 1);
    EXPECT_EQ(SensorValueToWriteText(kRangeRow, ch4), "2");
    EXPECT_EQ(SensorValueToWriteText(kMeasurementUnitRow, ch4), "%об.");
    EXPECT_EQ(SensorValueToWriteText(kUpperLimitRow, ch4), "5.00");
    EXPECT_EQ(SensorValueToWriteText(kLowerLimitRow, ch4), "0.000");
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold1Row, ch4), "0.440");
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, ch4), "0.880");
    EXPECT_EQ(SensorValueToWriteText(kLowerThreshold1Row, ch4), "не установлен");

    // HCl ends up on its first range instead of the second.
    EXPECT_EQ(Chosen(kHcl).rangeIndex, 0);
    EXPECT_EQ(SensorValueToWriteText(kRangeRow, Chosen(kHcl)), "1");
}

TEST(SensorProfileGridTest, OxygenAlarmsBothWays) {
    SensorProfile o2 = Chosen(kO2);
    // The alarms below belong to this range: one upper level at 23.0 and one lower at 18.0, with
    // the second of each pair unset.
    ASSERT_EQ(o2.rangeIndex, 1);  // "2"
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold1Row, o2), "23.0");
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, o2), "не установлен");
    EXPECT_EQ(SensorValueToWriteText(kLowerThreshold1Row, o2), "18.0");
    EXPECT_EQ(SensorValueToWriteText(kLowerThreshold2Row, o2), "не установлен");
}

TEST(SensorProfileGridTest, NewSubstanceOrRangeDropsTheOverrides) {
    SensorProfile profile = Chosen(kCh4);
    // These four overrides are there for the range change to drop; without them the checks for
    // reset values would prove nothing.
    EditSensorOption(kMeasurementUnitRow, 4, profile);
    EditSensorOption(kDisplayUnitRow, 4, profile);
    EditSensorFloat(kUpperLimitRow, "3", profile);
    EditSensorFloat(kUpperThreshold1Row, "1", profile);
    EditSensorOption(kRangeRow, 3, profile);
    EXPECT_EQ(profile.rangeIndex, 3);
    EXPECT_EQ(profile.utCode, kRangeUnit);
    EXPECT_EQ(profile.printCode, kRangeUnit);
    EXPECT_EQ(profile.ch, kRangeLimit);
    EXPECT_EQ(profile.thUp1, kUnsetThreshold);
    // An index outside the list becomes 0 and is not ignored: 9 is no range of this substance, and
    // 31 is one past the last substance.
    EditSensorOption(kRangeRow, 9, profile);
    EXPECT_EQ(profile.rangeIndex, 0);
    EditSensorOption(kAnalyteRow, 31, profile);
    EXPECT_EQ(profile.casIndex, 0);
}

TEST(SensorProfileGridTest, LimitsFallBackToTheRange) {
    SensorProfile profile = Chosen(kCh4);
    EditSensorFloat(kLowerLimitRow, "-1", profile);
    EXPECT_EQ(profile.cl, kRangeLimit);
    EXPECT_EQ(SensorValueToWriteText(kLowerLimitRow, profile), "0.000");
    // Zero is a real lower limit and is stored, while the -1 before it handed the limit back to
    // the range.
    EditSensorFloat(kLowerLimitRow, "0", profile);
    EXPECT_EQ(profile.cl, 0.0f);
    // For the upper limit zero is no usable value, so it returns to the range's 5.00, as text
    // without a number does below.
    EditSensorFloat(kUpperLimitRow, "0", profile);
    EXPECT_EQ(profile.ch, kRangeLimit);
    EditSensorFloat(kUpperLimitRow, "abc", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperLimitRow, profile), "5.00");
    EditSensorFloat(kUpperLimitRow, "4.5", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperLimitRow, profile), "4.50");
}

TEST(SensorProfileGridTest, ThresholdNotAboveZeroIsNone) {
    SensorProfile profile = Chosen(kCh4);
    // Zero switches the threshold off, which differs from leaving it to the catalogue: then the
    // row would show 0.880.
    EditSensorFloat(kUpperThreshold2Row, "0", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, profile), "не установлен");
    EditSensorFloat(kUpperThreshold2Row, "x", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, profile), "не установлен");
    EditSensorFloat(kUpperThreshold2Row, "1.5", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, profile), "1.50");
    // A value this large acts as "not set", which is the way back from an own threshold to the
    // catalogue's.
    EditSensorFloat(kUpperThreshold2Row, "2e8", profile);  // the catalogue's again
    EXPECT_EQ(SensorValueToWriteText(kUpperThreshold2Row, profile), "0.880");
}

// The editor takes a comma as typed on a Russian keyboard; it is the decimal point, not the
// end of the number.
TEST(SensorProfileGridTest, ADecimalCommaIsAPoint) {
    SensorProfile profile = Chosen(kCh4);
    EditSensorFloat(kUpperThreshold1Row, "0,44", profile);
    EXPECT_FLOAT_EQ(profile.thUp1, 0.44f);
    EditSensorFloat(kUpperLimitRow, "4,5", profile);
    EXPECT_EQ(SensorValueToWriteText(kUpperLimitRow, profile), "4.50");
}

TEST(SensorProfileGridTest, DropDownsAndTheirSelections) {
    SensorProfile profile = Chosen(kCo);
    // The list has indexes 0 to 30, which is why 31 is refused as a substance elsewhere.
    EXPECT_EQ(SensorRowOptions(kAnalyteRow, profile).size(), 31u);
    EXPECT_EQ(SensorRowOptions(kAnalyteRow, profile)[0], "NO2 (10102-44-0)");
    EXPECT_EQ(SensorRowOptions(kRangeRow, profile), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(SensorSelectedOption(kMeasurementUnitRow, profile), 1);  // the range's мг/м3
    // 7 is no option of this row and is stored as 0. Loading a profile treats the same code
    // differently and gives -1.
    EditSensorOption(kMeasurementUnitRow, 7, profile);
    EXPECT_EQ(profile.utCode, 0);
    EditSensorOption(kPollingRow, 0, profile);
    EXPECT_EQ(SensorValueToWriteText(kPollingRow, profile), "запрещен");
    EXPECT_EQ(SensorValueToWriteText(kAutoCalibrationRow, profile), "включена");
    // Limit rows are typed and list rows are picked. Each kind refuses the other's edit by
    // returning false, and a typed row has no selected option.
    EXPECT_EQ(SensorSelectedOption(kUpperLimitRow, profile), std::nullopt);
    EXPECT_FALSE(EditSensorOption(kUpperLimitRow, 1, profile));
    EXPECT_FALSE(EditSensorFloat(kRangeRow, "1", profile));
}

TEST(SensorProfileGridTest, GroupRowsSwitchTheWrites) {
    ParameterProfile profile;
    // Switching off the channel group clears wrModbus alone; the sensor group has its own switch.
    EXPECT_TRUE(EditSensorGroup(kChannelGroupRow, false, profile));
    EXPECT_FALSE(profile.wrModbus);
    EXPECT_TRUE(profile.wrSensor);
    // An ordinary row is no group switch, so the edit is refused.
    EXPECT_FALSE(EditSensorGroup(kAnalyteRow, false, profile));
    EXPECT_EQ(SensorRowGroup(kMeasurementUnitRow), kSensorGroupRow);
    EXPECT_EQ(SensorRowGroup(kLowerThreshold2Row), kChannelGroupRow);
    // A group row is the top level and belongs to no group itself.
    EXPECT_EQ(SensorRowGroup(kChannelGroupRow), std::nullopt);
}

}  // namespace
}  // namespace kavrim
