// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/engine/StepNeed.h"
#include "core/engine/WorkerContext.h"
#include "core/sensorproto/SensorExchange.h"
#include "core/sensorproto/SensorWriteCodes.h"
#include "core/sensorproto/SensorWriteRequest.h"

// The sensor steps, shared by the sensor sequences and the calibration loop. Each checks the stop
// event, runs its text command without the data lock (the access code is the calibration
// password), stores the outcome in the SensorState under the lock and posts hook 1. A step that
// is not mandatory goes on when its command failed; each returns false only to end the sequence:
// on a stop (link state 4, no hook 0) or when a mandatory step failed (link state 3, hook 0).
// A command that a stop cut short counts as failed and ends the sequence as stopped.
namespace kavrim::steps {

// The detector's common block when the DeviceState does not hold it: mandatory.
bool CommonBlockIfNotValid(WorkerContext& context);

// "@MWSW" to the module of channel index `index` (the position among the channels of the
// detector's channel mask), with the retry flag: mandatory. A common block that is not valid
// fails it without a command.
bool SelectSensorChannel(WorkerContext& context, std::int32_t index);

// What "@MWSW" sends for channel index `index`: unknown while the common block is not valid.
struct ChannelSelection {
    bool known = false;
    int channel = 0;
    std::string accessCode;
};
ChannelSelection ChannelSelectionFor(const EngineRecords& records, std::int32_t index);

// One "@RR" read; mandatory with the retry flag.
bool ReadSensor(WorkerContext& context, const SensorRead& read,
                StepNeed need = StepNeed::kOptional);
bool ReadSensors(WorkerContext& context, std::span<const SensorRead> reads);
// "@MRDF" into the engine's module data (emptied when it fails).
bool ReadModuleData(WorkerContext& context);

// The write of a sensor write code (WriteSensorValue, the loop's heater and queued
// calibration): its field emptied before, the answer stored after, the internal log emptied
// (hook 11 with 0) after a heating write that switched the heater on and after any heating
// temperature written. Coefficients go one by one, on past one that failed; code 39 selects the
// channel at the request's position without the retry flag and goes on whatever the answer.
// `written`, when given, learns whether every write of it was confirmed.
bool WriteSensorCode(WorkerContext& context, const SensorWriteRequest& request,
                     bool* written = nullptr);

}  // namespace kavrim::steps
