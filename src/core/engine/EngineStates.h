// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim {

// Engine states: which operation the windows asked for. Written only on the window thread.
// Which states each operation may start from is the operation table's (OperationTable.h).
enum EngineState : std::int32_t {
    kEngineLinkClosed = 0,
    kEngineIdle = 1,
    kEngineReadSensorParameters = 2,
    kEngineWriteSensorParameters = 4,
    kEngineReadEventJournal = 5,
    kEngineReadMeasurementJournal = 6,
    kEngineClearJournals = 8,
    kEngineReadDeviceParameters = 9,
    kEngineWriteDeviceParameters = 10,
    kEngineMeasurements = 11,
    kEngineRereadSensor = 15,
    kEngineCalibrationLoop = 16,
    kEngineReadSensorValue = 17,
    kEngineWriteSensorValue = 18,
    kEngineSensorLog = 19,
    kEngineTerminal = 20,
    kEngineLoadFactorySettings = 21,
    kEngineSaveFactorySettings = 22,
};

// Link states: what the link and the worker are doing. 5..25 are the worker sequences.
enum LinkState : std::int32_t {
    kLinkClosed = 0,
    kLinkNoPort = 1,  // the settings name no port
    kLinkOpenFailed = 2,
    kLinkFailed = 3,  // ready, but the last sequence failed in an exchange it needed
    kLinkReady = 4,   // ready; the last sequence ended normally or was stopped
    kSeqReadSensorParameters = 5,
    kSeqWriteSensorParameters = 7,
    kSeqReadEventJournal = 8,
    kSeqReadMeasurementJournal = 9,
    kSeqClearJournals = 11,
    kSeqReadDeviceParameters = 12,
    kSeqMeasurements = 13,
    kSeqWriteDeviceParameters = 14,
    kSeqRereadSensor = 18,
    kSeqCalibrationLoop = 19,
    kSeqReadSensorValue = 20,
    kSeqWriteSensorValue = 21,
    kSeqSensorLog = 22,
    kSeqTerminal = 23,
    kSeqLoadFactorySettings = 24,
    kSeqSaveFactorySettings = 25,
    kFirstSequence = 5,
    kLastSequence = 25,
};

inline bool IsLinkReady(LinkState linkState) {
    return linkState == kLinkFailed || linkState == kLinkReady;
}

}  // namespace kavrim
