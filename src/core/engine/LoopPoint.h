// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/calibration/LoopMeasurementRequest.h"
#include "core/records/MeasurementPoints.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim {

// The point of one cycle of the calibration loop: a value for each read the request asks for
// whose SensorState field is valid, as the number at the start of its text (0 when none). Values
// 0..17 are the sensor's, 20..31 the module values (valid when not empty); 18, 19 and the channel
// and environment values stay empty.
SensorCalibrationLoopMeasurementsPoint BuildLoopPoint(const LoopMeasurementRequest& request,
                                                      const SensorState& sensor,
                                                      const ModuleData& moduleData);

}  // namespace kavrim
