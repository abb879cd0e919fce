// SPDX-License-Identifier: GPL-3.0-or-later
// What the sensor parameter page shows of the sensor and channel record it read.

#include <gtest/gtest.h>

#include "core/modbus/DetectorLayouts.h"
#include "core/settings/SensorProfileGrid.h"
#include "core/settings/SensorReadBack.h"

namespace kavrim {
namespace {

// Fills sensor and channel states by hand and compares the text a user would be shown, with no
// device behind them. A sensor field pairs its text with a flag, and a field whose flag is false
// shows as empty. SensorReadBackRows builds a list of rows from the sensor alone.
// SensorReadValueText gives one row and draws either on the sensor or on the record of the given
// channel, which counts once that channel is marked valid.
TEST(SensorReadBackTest, SignalFallsBackToTheSemiconductorPoint) {
    SensorState sensor;
    sensor.sensorType = {"Semi", true};
    sensor.semiconductorPoint1 = {"1200", true};
    sensor.signalPoint2 = {"900", true};
    // Point 2 has both readings and the signal wins: row 4 shows 900, not 800. Point 1 has no
    // signal, so row 2 takes 1200.
    sensor.semiconductorPoint2 = {"800", true};
    const auto rows = SensorReadBackRows(sensor);
    EXPECT_TRUE(rows[0].title);
    EXPECT_EQ(rows[1].value, "Semi");
    EXPECT_EQ(rows[2].value, "1200");
    EXPECT_EQ(rows[4].value, "900");
    EXPECT_EQ(rows[6].value, "");
}

TEST(SensorReadBackTest, ResolutionOfTheTwoPoints) {
    SensorState sensor;
    sensor.signalPoint1 = {"100", true};
    sensor.signalPoint2 = {"300", true};
    sensor.concentrationPoint1 = {"0", true};
    sensor.concentrationPoint2 = {"50", true};
    // (50 - 0) / (300 - 100) = 0.25, printed with six decimals.
    EXPECT_EQ(SensorReadBackRows(sensor)[6].value, "0.250000");
    // Equal signals would make the divisor 0, so the row stays empty.
    sensor.signalPoint2.text = "100";
    EXPECT_EQ(SensorReadBackRows(sensor)[6].value, "");
    // The number is good again, but its flag is not.
    sensor.signalPoint2 = {"300", false};
    EXPECT_EQ(SensorReadBackRows(sensor)[6].value, "");
}

TEST(SensorReadBackTest, RecordColumnOnlyForARecordThatWasRead) {
    SensorState sensor;
    sensor.analyteCode = {"630-08-0", true};
    sensor.measurementUnit = {"mgm3", false};
    DeviceState device;
    ChannelRecord& record = device.channelRecords[1];
    layout::StoreField(record, layout::channel_record::kPollingEnabled, 1);
    layout::StoreField(record, layout::channel_record::kDisplayUnit, 3);
    layout::StoreFloatField(record, layout::channel_record::kUpperLimit, 320.0f);
    layout::StoreFloatField(record, layout::channel_record::kUpperThreshold1, 20.0f);
    layout::StoreFloatField(record, layout::channel_record::kUpperThreshold2, std::nullopt);
    EXPECT_EQ(SensorReadValueText(kAnalyteRow, sensor, device, 1), "630-08-0");
    EXPECT_EQ(SensorReadValueText(kMeasurementUnitRow, sensor, device, 1), "");
    // The record already holds the polling bit, but channel 1 is not yet marked as read.
    EXPECT_EQ(SensorReadValueText(kPollingRow, sensor, device, 1), "");
    device.channelRecordValid[1] = true;
    EXPECT_EQ(SensorReadValueText(kPollingRow, sensor, device, 1), "разрешен");
    // Nothing was stored in this field, so its initial content reads as switched off.
    EXPECT_EQ(SensorReadValueText(kAutoCalibrationRow, sensor, device, 1), "отключена");
    EXPECT_EQ(SensorReadValueText(kDisplayUnitRow, sensor, device, 1), "ppm");
    EXPECT_EQ(SensorReadValueText(kUpperLimitRow, sensor, device, 1), "320");
    EXPECT_EQ(SensorReadValueText(kUpperThreshold1Row, sensor, device, 1), "20.0");
    EXPECT_EQ(SensorReadValueText(kUpperThreshold2Row, sensor, device, 1), "не установлен");
    // No record was marked as read for channel 9; the answer is an empty text, not a failure.
    EXPECT_EQ(SensorReadValueText(kPollingRow, sensor, device, 9), "");
}

}  // namespace
}  // namespace kavrim
