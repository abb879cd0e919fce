// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorWriteRecord.h"

namespace kavrim {
namespace {

using Field = SensorValue SensorState::*;

// Follows the item order, so kAnalyteCodeItem (3) must meet analyteCode and kMeasurementUnitItem
// (5) measurementUnit.
constexpr std::array<Field, kSensorWriteItemCount> kItemFields = {
    &SensorState::spare5,      &SensorState::spare2,     &SensorState::spare3,
    &SensorState::analyteCode, &SensorState::sensorType, &SensorState::measurementUnit,
    &SensorState::spare6,      &SensorState::spare7,     &SensorState::lowerExplosiveLimit,
    &SensorState::spare1,
};

}  // namespace

void MarkWriteRecordFields(SensorState& state, const SensorWriteRecord& record) {
    for (std::size_t i = 0; i < kSensorWriteItemCount; ++i) {
        if (record.items[i].write) {
            (state.*kItemFields[i]).valid = false;
        }
    }
}

}  // namespace kavrim
