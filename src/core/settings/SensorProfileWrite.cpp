// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SensorProfileWrite.h"

#include "core/modbus/DetectorLayouts.h"
#include "core/sensors/AlarmThresholds.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"
#include "core/settings/SensorProfileGrid.h"

namespace kavrim {
namespace {

using namespace layout::channel_record;

// Builds what is to be written for one channel, from the profile and the last reads, or gives the
// reason for refusing. BuildSensorWrite checks the units first, then fills the sensor's items,
// then has BuildRecord lay the profile's values over the record as it was read. Record fields that
// no checked group sets therefore keep their read values, apart from the two filler bytes. The
// limit below must equal the constant of the same name in SensorProfileGrid.cpp, or the grid would
// show other limits than those written.
constexpr float kOwnLimitFrom = -0.001f;

bool ChannelInRange(int channel) {
    return channel >= 0 && channel < static_cast<int>(detector::kChannelSlots);
}

// A channel out of range gives the first profile so that the index stays inside the array;
// SensorTypeAndRecordRead is false for such a channel, so no record is built for it.
const SensorProfile& ChannelProfile(const ParameterProfile& profile, int channel) {
    return profile.sensors[static_cast<std::size_t>(ChannelInRange(channel) ? channel : 0)];
}

bool SensorTypeRead(const SensorWriteBasis& basis) {
    return basis.sensor != nullptr && basis.sensor->sensorType.valid;
}

// Keeps the low eight bits: -1 becomes 255 and 256 becomes 0, so only 0..255 survive unchanged.
std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(value);
}

// Absent, then the catalogue's default, then the profile's own value unless it asks for the
// catalogue's (1.0e8 and more); an own value not above 0 means no threshold.
std::optional<float> Threshold(std::optional<float> fromCatalogue, float own) {
    // With a catalogue default of 20, an own 5 gives 5, an own 0 gives no threshold despite the
    // default, and 1.0e8 gives 20.
    if (own < kCatalogueThresholdFrom) {
        return own > 0 ? std::optional<float>(own) : std::nullopt;
    }
    return fromCatalogue;
}

// The record is taken by value, so the changes are made to a copy and the DeviceState keeps what
// was read.
ChannelRecord BuildRecord(const SensorProfile& sensor, bool wrSensor, bool wrModbus,
                          const SensorState& state, ChannelRecord record) {
    if (wrSensor) {
        const RangeLimits limits = RangeLimitsOf(sensor.casIndex, sensor.rangeIndex);
        layout::StoreField(record, kSubstance, Byte(sensor.casIndex));
        layout::StoreField(record, kUnit, Byte(ProfileMeasurementUnit(sensor)));
        // The limits follow the sensor group: with only wrModbus set, the record keeps the limits
        // that were read.
        layout::StoreFloatField(record, kLowerLimit,
                                sensor.cl > kOwnLimitFrom ? sensor.cl : limits.lower);
        layout::StoreFloatField(record, kUpperLimit,
                                sensor.ch > kOwnLimitFrom ? sensor.ch : limits.upper);
    }
    if (wrModbus) {
        // Without an own display unit the record's unit byte is copied. When both groups are set,
        // that byte was stored just above, so this block has to stay after the sensor block.
        layout::StoreField(
            record, kDisplayUnit,
            sensor.printCode >= 0 ? Byte(sensor.printCode) : layout::LoadField(record, kUnit));
        // The type comes from the sensor's own report, not from the profile, which is why a record
        // is built only after the type was read.
        layout::StoreField(record, kSensorType, Byte(SensorTypeIndex(state.sensorType.text)));
        layout::StoreField(record, kPollingEnabled, sensor.enabled != 0 ? 1 : 0);
        layout::StoreField(record, kAutoCalibration, sensor.autoc != 0 ? 1 : 0);
        const AlarmThresholds defaults = DefaultAlarmThresholds(sensor.casIndex, sensor.rangeIndex);
        layout::StoreFloatField(record, kUpperThreshold1, Threshold(defaults.upper1, sensor.thUp1));
        layout::StoreFloatField(record, kUpperThreshold2, Threshold(defaults.upper2, sensor.thUp2));
        layout::StoreFloatField(record, kLowerThreshold1, Threshold(defaults.lower1, sensor.thDn1));
        layout::StoreFloatField(record, kLowerThreshold2, Threshold(defaults.lower2, sensor.thDn2));
    }
    layout::StoreField(record, kFiller1, 255);
    layout::StoreField(record, kFiller2, 255);
    return record;
}

}  // namespace

std::string_view SensorWriteRefusalText(SensorWriteRefusal refusal) {
    switch (refusal) {
        case SensorWriteRefusal::kMeasurementUnit:
            return "Выбранные единицы измерения датчика не поддерживаются";
        case SensorWriteRefusal::kDisplayUnit:
            return "Выбранные единицы отображения измерений датчика не поддерживаются";
        case SensorWriteRefusal::kNone:
            break;
    }
    return {};
}

bool SensorTypeAndRecordRead(const SensorWriteBasis& basis, int channel) {
    // The order matters: the pointer and the channel are checked before the record flag is
    // indexed.
    return SensorTypeRead(basis) && basis.device != nullptr && ChannelInRange(channel) &&
           basis.device->channelRecordValid[static_cast<std::size_t>(channel)];
}

// True does not promise a write: BuildSensorWrite can still refuse because of a unit.
bool SensorWritePossible(const ParameterProfile& profile, const SensorWriteBasis& basis,
                         int channel) {
    return basis.sensorRead &&
           (profile.wrSensor || (profile.wrModbus && SensorTypeAndRecordRead(basis, channel)));
}

SensorWriteBuild BuildSensorWrite(const ParameterProfile& profile, int channel,
                                  const SensorWriteBasis& basis) {
    SensorWriteBuild build;
    const SensorProfile& sensor = ChannelProfile(profile, channel);
    const bool bothRead = SensorTypeAndRecordRead(basis, channel);
    // Both unit checks come before anything is filled in, so a refused build carries an untouched
    // record and request.
    if (profile.wrSensor && !UnitAllowed(sensor.casIndex, ProfileMeasurementUnit(sensor))) {
        build.refusal = SensorWriteRefusal::kMeasurementUnit;
        return build;
    }
    // Without both reads no record would be built, so the display unit is then not a reason to
    // refuse.
    if (profile.wrModbus && bothRead && !UnitAllowed(sensor.casIndex, ProfileDisplayUnit(sensor))) {
        build.refusal = SensorWriteRefusal::kDisplayUnit;
        return build;
    }
    if (profile.wrSensor && basis.sensorRead) {
        build.record.items[kAnalyteCodeItem] = {std::string(SubstanceCas(sensor.casIndex)), true};
        build.record.items[kMeasurementUnitItem] = {
            std::string(UnitIdentifier(ProfileMeasurementUnit(sensor))), true};
    }
    // The two parts are independent. With only wrSensor set and the record not read, the sensor
    // items go out alone; with only wrModbus set, the record does.
    if (basis.sensorRead && bothRead && (profile.wrSensor || profile.wrModbus)) {
        const auto slot = static_cast<std::size_t>(channel);
        // bothRead has shown that basis.sensor and basis.device are not null and that the slot is
        // in range.
        build.request.channelRecords[slot] =
            BuildRecord(sensor, profile.wrSensor, profile.wrModbus, *basis.sensor,
                        basis.device->channelRecords[slot]);
        build.request.writeChannelRecord[slot] = true;
    }
    return build;
}

}  // namespace kavrim
