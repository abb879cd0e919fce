// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/engine/StepNeed.h"
#include "core/engine/WorkerContext.h"

// The detector's read steps, shared by the sequence modules. Each checks the stop event, runs
// its exchange without the data lock, stores the result with its valid flag under the lock and
// posts hook 2. A mandatory step retries and, when it fails, ends the sequence (link state 3,
// hook 0); the others store an invalid item and go on. Each returns true to go on and false to
// end the sequence.
namespace kavrim::steps {

bool Identify(WorkerContext& context, StepNeed need);
bool ReadFirmwareVersion(WorkerContext& context);
bool ReadModuleFirmwareVersion(WorkerContext& context);
bool ReadClock(WorkerContext& context, StepNeed need);
bool ReadVerificationDate(WorkerContext& context);
bool ReadSerialNumber(WorkerContext& context);
bool ReadDevEui(WorkerContext& context);
bool ReadCommonBlock(WorkerContext& context, StepNeed need);
bool ReadCommunicationBlock(WorkerContext& context);
bool ReadLoRaWanBlock(WorkerContext& context);
bool ReadChannelRecord(WorkerContext& context, int slot);
// Channel records 0 .. polled channels - 1.
bool ReadChannelRecords(WorkerContext& context);
// The records of the polled channels that are not valid (a read that failed), read again; false
// only when stopped.
bool ReadMissingChannelRecords(WorkerContext& context);
bool ReadJournalIndexes(WorkerContext& context, StepNeed need);
bool ReadEnvironment(WorkerContext& context, StepNeed need);
bool ReadPosition(WorkerContext& context, StepNeed need);
bool ReadChannelStatus(WorkerContext& context, StepNeed need);
bool ReadChannelValues(WorkerContext& context, StepNeed need);

}  // namespace kavrim::steps
