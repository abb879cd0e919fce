// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/calibration/LoopMeasurementRequest.h"
#include "core/records/AccessPasswords.h"
#include "core/records/DeviceState.h"
#include "core/records/JournalReadRequest.h"
#include "core/records/JournalReadState.h"
#include "core/records/LinkFailure.h"
#include "core/records/MeasurementPoints.h"
#include "core/sensorproto/SensorCommandText.h"
#include "core/sensorproto/SensorExchange.h"
#include "core/sensorproto/SensorIntlog.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorTerminalLog.h"
#include "core/sensorproto/SensorWriteRecord.h"
#include "core/sensorproto/SensorWriteRequest.h"

namespace kavrim {

// Which journals the clear-journals operation empties.
struct ClearJournalChoice {
    bool events = false;
    bool measurements = false;
};

// How far a re-read of the sensor has come: exchanges done of those it makes (0 of 0 before the
// sensor's type, which decides how many, is known).
struct SensorReadProgress {
    std::uint32_t done = 0;
    std::uint32_t total = 0;
};

// Everything the worker produces and the requests it consumes: guarded by the engine's data
// lock, read by windows only as copies. Not copyable as a whole, so that nobody keeps it.
struct EngineRecords {
    EngineRecords() = default;
    EngineRecords(const EngineRecords&) = delete;
    EngineRecords& operator=(const EngineRecords&) = delete;

    // results
    SensorState sensor;
    DeviceState device;
    // requests
    DeviceWriteRequest deviceWriteRequest;
    DeviceWriteResult writeResult;
    // The channel index of the sensor operations (the position among the channels of the
    // channel mask): set by the operations that name a channel, used by all of them.
    std::int32_t operationArgument = 0;
    std::vector<SensorRead> sensorReads;    // ReadSensorValue: the reads of its code
    SensorWriteRequest sensorWriteRequest;  // WriteSensorValue
    SensorWriteRecord sensorWriteRecord;    // the sensor part of WriteSensorParameters
    // journals
    EventJournalReadState eventJournal;
    MeJournalReadState meJournal;
    JournalReadRequest journalReadRequest;  // how the next journal read runs
    ClearJournalChoice clearJournals;
    // loop and logs
    LoopMeasurementRequest loopRequest;  // the live request of the calibration loop
    // A point calibration queued for the loop's next measuring moment: code 0 (none), 3 or 4.
    SensorWriteRequest queuedCalibration;
    SensorCalibrationLoopMeasurements points;
    ModuleData moduleData;  // the last "@MRDF" read
    SensorIntlog intlog;
    std::string terminalCommand;
    SensorTerminalLog terminalLog;
    SensorReadProgress rereadProgress;
    // the exchange that ended the last failed sequence
    LinkFailure linkFailure;
    // the access passwords of protected commands
    AccessPasswords passwords;
};

}  // namespace kavrim
