// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/records/DeviceState.h"
#include "core/sensorproto/SensorState.h"
#include "core/settings/SensorProfile.h"

namespace kavrim {

// The sensor profile of what was read of channel 0..6: the substance and measurement unit as
// the sensor module reports them (the channel record's when the module's are not valid or not
// in the catalogue), the limits, display unit, polling, automatic calibration and thresholds
// from the channel record when it was read, else the profile's defaults. The range is the
// catalogue's range whose limits the record holds, else the one of the module's unit. Written
// back with WrSensor and WrModbus, it leaves the module and the channel record as they were.
SensorProfile SensorProfileFromRead(const SensorState& sensor, const DeviceState& device,
                                    int channel);

}  // namespace kavrim
