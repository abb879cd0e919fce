// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/engine/WorkerContext.h"

// The sensor sequences of the sensor-type panels and the calibration page, on the channel the
// engine's channel index names: one value read (link state 20) or written (21) by code, the
// sensor's internal log (22), factory settings loaded (24) or saved (25).
namespace kavrim {

void RunReadSensorValue(WorkerContext& context);
void RunWriteSensorValue(WorkerContext& context);
void RunSensorLog(WorkerContext& context);
void RunLoadFactorySettings(WorkerContext& context);
void RunSaveFactorySettings(WorkerContext& context);

// A log that never ends (a module that answers anything but the end line) stops here, as a
// failure.
inline constexpr std::size_t kMaxIntlogLines = 100000;

}  // namespace kavrim
