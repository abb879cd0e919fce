// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// Measurement polling (link state 13): the detector's identity and settings once, then its
// readings about once a second until stopped.
namespace kavrim {

// The measurement point of one poll, built from the device state.
SensorCalibrationLoopMeasurementsPoint BuildMeasurementPoint(const DeviceState& device);

void RunMeasurements(WorkerContext& context);

}  // namespace kavrim
