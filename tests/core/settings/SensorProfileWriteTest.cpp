// SPDX-License-Identifier: GPL-3.0-or-later
// The sensor write record and the channel record that a profile builds for one channel.

#include <gtest/gtest.h>

#include <cstring>

#include "core/settings/SensorProfileGrid.h"
#include "core/settings/SensorProfileWrite.h"

namespace kavrim {
namespace {

// Checks what BuildSensorWrite makes of one channel: a list of items for the sensor and a channel
// record for the detector. The fixture joins a profile with the sensor and device state as read.
// Tests edit the profile through the grid functions, call Build and look at bytes by offset.
// wrSensor and wrModbus decide which parts come from the profile; elsewhere the record keeps the
// bytes that were read, which the fixture fills with 0x11.
constexpr int kChannel = 2;
constexpr int kCo = 14;
constexpr int kO2 = 6;

// Record bytes and floats written out from the detector's layout, not from the builder's table.
float FloatAt(const ChannelRecord& record, std::size_t offset) {
    float value = 0;
    // Copies the bytes because an offset into a byte array need not be aligned for a float. Four
    // bytes from the offset on must lie inside the record.
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}
// Four 0xFF bytes mark an absent threshold. Read as a float they are a NaN, which does not even
// equal itself, so the bytes are compared.
bool AbsentAt(const ChannelRecord& record, std::size_t offset) {
    return record[offset] == 0xFF && record[offset + 1] == 0xFF && record[offset + 2] == 0xFF &&
           record[offset + 3] == 0xFF;
}

class SensorProfileWriteTest : public ::testing::Test {
  protected:
    SensorProfileWriteTest() {
        sensor_.sensorType = {"Oksik", true};
        device_.channelRecordValid[kChannel] = true;
        // A recognisable filling: a byte that is still 0x11 after Build was carried over from the
        // record read.
        device_.channelRecords[kChannel].fill(0x11);
        // The basis points at the fixture's own members, so later changes to sensor_ or device_
        // reach the next Build without setting it again.
        basis_ = {true, &sensor_, &device_};
    }

    SensorProfile& Channel() { return profile_.sensors[kChannel]; }
    SensorWriteBuild Build() { return BuildSensorWrite(profile_, kChannel, basis_); }

    ParameterProfile profile_;
    SensorState sensor_;
    DeviceState device_;
    SensorWriteBasis basis_;
};

TEST_F(SensorProfileWriteTest, OxygenRecordCarriesItsTwoAlarms) {
    EditSensorOption(kAnalyteRow, kO2, Channel());
    const SensorWriteBuild build = Build();
    ASSERT_EQ(build.refusal, SensorWriteRefusal::kNone);
    ASSERT_TRUE(build.request.writeChannelRecord[kChannel]);
    const ChannelRecord& record = build.request.channelRecords[kChannel];
    EXPECT_EQ(record[0], kO2);
    EXPECT_EQ(record[1], 0);  // %об.
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(record[3], 3);  // Oksik
    EXPECT_EQ(record[4], 1);
    EXPECT_EQ(record[5], 1);
    EXPECT_EQ(record[6], 255);
    EXPECT_EQ(record[7], 255);
    // From offset 8 the record holds floats, four bytes each: lower limit, upper limit, two upper
    // thresholds, then two lower ones.
    EXPECT_EQ(FloatAt(record, 8), 0.0f);
    EXPECT_EQ(FloatAt(record, 12), 32.0f);
    EXPECT_EQ(FloatAt(record, 16), 23.0f);
    EXPECT_TRUE(AbsentAt(record, 20));
    EXPECT_EQ(FloatAt(record, 24), 18.0f);
    EXPECT_TRUE(AbsentAt(record, 28));

    EXPECT_EQ(build.record.items[kAnalyteCodeItem], (SensorWriteItem{"7782-44-7", true}));
    EXPECT_EQ(build.record.items[kMeasurementUnitItem], (SensorWriteItem{"percentV", true}));
    // The analyte and the unit are the only items a profile writes to the sensor; the others must
    // stay unmarked.
    for (std::size_t i = 0; i < kSensorWriteItemCount; ++i) {
        EXPECT_EQ(build.record.items[i].write, i == kAnalyteCodeItem || i == kMeasurementUnitItem);
    }
}

TEST_F(SensorProfileWriteTest, OwnValuesReplaceTheCataloguesAndZeroMeansNone) {
    EditSensorOption(kAnalyteRow, kCo, Channel());
    EditSensorFloat(kUpperThreshold2Row, "0", Channel());
    EditSensorFloat(kLowerThreshold2Row, "7.5", Channel());
    EditSensorFloat(kUpperLimitRow, "250", Channel());
    EditSensorOption(kDisplayUnitRow, 3, Channel());  // ppm
    const ChannelRecord record = Build().request.channelRecords[kChannel];
    // The first upper threshold was not edited, so CO's catalogue value of 20 stays beside the own
    // values.
    EXPECT_EQ(FloatAt(record, 16), 20.0f);
    // A typed 0 is written as absent, not as the number 0.0.
    EXPECT_TRUE(AbsentAt(record, 20));
    EXPECT_EQ(FloatAt(record, 28), 7.5f);
    EXPECT_EQ(FloatAt(record, 12), 250.0f);
    EXPECT_EQ(record[1], 1);
    EXPECT_EQ(record[2], 3);
}

TEST_F(SensorProfileWriteTest, UnitTheSubstanceDoesNotAllowIsRefused) {
    EditSensorOption(kAnalyteRow, kCo, Channel());
    EditSensorOption(kMeasurementUnitRow, 4, Channel());  // %НКПР
    SensorWriteBuild build = Build();
    EXPECT_EQ(build.refusal, SensorWriteRefusal::kMeasurementUnit);
    EXPECT_EQ(SensorWriteRefusalText(build.refusal),
              "Выбранные единицы измерения датчика не поддерживаются");
    EXPECT_FALSE(build.request.writeChannelRecord[kChannel]);
    // A refusal empties the whole build: even the analyte, which is valid in itself, is not marked
    // for writing.
    EXPECT_FALSE(build.record.items[kAnalyteCodeItem].write);

    // Unit 1 is allowed for CO, so the measurement unit passes and the display unit is the one
    // refused.
    EditSensorOption(kMeasurementUnitRow, 1, Channel());
    EditSensorOption(kDisplayUnitRow, 4, Channel());
    EXPECT_EQ(Build().refusal, SensorWriteRefusal::kDisplayUnit);
    // Without the record and type read the display unit is not checked.
    device_.channelRecordValid[kChannel] = false;
    build = Build();
    EXPECT_EQ(build.refusal, SensorWriteRefusal::kNone);
    EXPECT_FALSE(build.request.writeChannelRecord[kChannel]);
    // The sensor's own items do not depend on the channel record, so they still go out.
    EXPECT_TRUE(build.record.items[kMeasurementUnitItem].write);
}

TEST_F(SensorProfileWriteTest, EachGroupWritesItsOwnPart) {
    EditSensorOption(kAnalyteRow, kO2, Channel());
    profile_.wrSensor = false;
    ChannelRecord record = Build().request.channelRecords[kChannel];
    EXPECT_EQ(record[0], 0x11);  // substance as read
    EXPECT_EQ(record[1], 0x11);
    EXPECT_EQ(record[2], 0x11);  // display unit: the read measurement unit
    // The type byte belongs to the channel group and is filled in even with the sensor group off.
    EXPECT_EQ(record[3], 3);
    EXPECT_EQ(FloatAt(record, 16), 23.0f);
    EXPECT_FALSE(Build().record.items[kAnalyteCodeItem].write);

    profile_.wrSensor = true;
    profile_.wrModbus = false;
    record = Build().request.channelRecords[kChannel];
    EXPECT_EQ(record[0], kO2);
    // With the channel group off, display unit and type byte keep the values read, while the
    // substance still comes from the profile. Byte 6 is set to 255 all the same.
    EXPECT_EQ(record[2], 0x11);
    EXPECT_EQ(record[3], 0x11);
    EXPECT_EQ(record[6], 255);
}

TEST_F(SensorProfileWriteTest, WriteNeedsASensorRead) {
    EXPECT_TRUE(SensorWritePossible(profile_, basis_, kChannel));
    profile_.wrSensor = false;
    EXPECT_TRUE(SensorWritePossible(profile_, basis_, kChannel));
    // With wrSensor off only the channel part is left, and that cannot be written without a valid
    // sensor type.
    sensor_.sensorType.valid = false;
    EXPECT_FALSE(SensorWritePossible(profile_, basis_, kChannel));
    profile_.wrSensor = true;
    // Now the sensor group is on but the sensor was not read, so neither part can be written and
    // the request stays empty.
    basis_.sensorRead = false;
    EXPECT_FALSE(SensorWritePossible(profile_, basis_, kChannel));
    const SensorWriteBuild build = Build();
    EXPECT_FALSE(build.record.items[kAnalyteCodeItem].write);
    EXPECT_FALSE(build.request.AsksForAnything());
    // Channel numbers run from 0 to 7, so for 8 the answer has to be no.
    EXPECT_FALSE(SensorWritePossible(profile_, basis_, 8));
}

}  // namespace
}  // namespace kavrim
