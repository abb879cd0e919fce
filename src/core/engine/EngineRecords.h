#pragma once

#include <cstdint>
#include <string>

#include "core/measurements/MeasurementLog.h"
#include "core/records/AccessPasswords.h"
#include "core/records/DeviceState.h"
#include "core/records/JournalReadState.h"
#include "core/records/MeasurementPoints.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorTerminalLog.h"

namespace kavrim {

// Which journals the clear-journals operation empties.
struct ClearJournalChoice {
    bool events = false;
    bool measurements = false;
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
    std::int32_t operationArgument = 0;  // the channel index or sensor code of the operation
    // journals
    EventJournalReadState eventJournal;
    MeJournalReadState meJournal;
    ClearJournalChoice clearJournals;
    // loop and logs
    SensorCalibrationLoopMeasurements points;
    std::string terminalCommand;
    SensorTerminalLog terminalLog;
    MeasurementLog measurementLog;
    // the access passwords of protected commands
    AccessPasswords passwords;
};

}  // namespace kavrim
