// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// The sensor sequences of the sensor parameter page and the calibration page's re-read: reading
// the sensor of a channel (link state 5), writing it with the detector's channel record (7), and
// re-reading every value its type shows (18).
namespace kavrim {

void RunReadSensorParameters(WorkerContext& context);
void RunWriteSensorParameters(WorkerContext& context);
void RunRereadSensor(WorkerContext& context);

}  // namespace kavrim
