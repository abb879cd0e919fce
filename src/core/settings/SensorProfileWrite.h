// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "core/records/DeviceState.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorWriteRecord.h"
#include "core/settings/ParameterProfile.h"

namespace kavrim {

// What WriteSensorParameters writes for one channel, built from the ParameterProfile as the
// sensor parameter page and "kavrim-cli sensor write" both build it.

// What the last reads of the channel brought.
struct SensorWriteBasis {
    bool sensorRead = false;  // the last ReadSensorParameters of the channel succeeded
    // Its SensorState: the sensor type text decides the record's type byte; a type that is not
    // valid means the sensor type was not read.
    const SensorState* sensor = nullptr;
    // Its DeviceState: the channel's record, valid when the detector's parameters were read.
    const DeviceState* device = nullptr;
};

enum class SensorWriteRefusal {
    kNone,
    kMeasurementUnit,  // the measurement unit is not allowed for the substance
    kDisplayUnit,      // the display unit is not allowed for the substance
};

// The message box text of a refusal (caption "Ошибка!"); empty for kNone.
std::string_view SensorWriteRefusalText(SensorWriteRefusal refusal);

struct SensorWriteBuild {
    SensorWriteRefusal refusal = SensorWriteRefusal::kNone;
    SensorWriteRecord record;    // item 4 (analyte code) and 6 (unit) when the sensor is written
    DeviceWriteRequest request;  // the channel's record, when it is written
};

// True when the detector's channel record and the sensor type were both read.
bool SensorTypeAndRecordRead(const SensorWriteBasis& basis, int channel);

// A write is possible after a successful sensor read, with WrSensor checked, or with WrModbus
// checked when the sensor type and the channel's record were read too. (The page also needs its
// sensor link open.)
bool SensorWritePossible(const ParameterProfile& profile, const SensorWriteBasis& basis,
                         int channel);

// The write of channel 0..6 (the page's channel index, also the slot of its record). Refused
// when the sensor is written in a unit its substance does not allow, or the record is written
// (with both reads done) with such a display unit; a refused build writes nothing.
//
// Sensor write record (WrSensor and a sensor read): item 4 := the substance's CAS number, item 6
// := the identifier of the measurement unit, both marked. Channel record (a sensor read with its
// type, the record read, and a group checked): the record as read, with WrSensor the substance,
// unit and limits, with WrModbus the display unit, type, polling, automatic calibration and
// thresholds; bytes 6 and 7 are 255, and the request marks the record for writing.
SensorWriteBuild BuildSensorWrite(const ParameterProfile& profile, int channel,
                                  const SensorWriteBasis& basis);

}  // namespace kavrim
