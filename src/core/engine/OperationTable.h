// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/engine/EngineStates.h"

namespace kavrim {

// The operations a window may ask the engine for.
enum class Operation {
    kReadSensorParameters,
    kWriteSensorParameters,
    kReadEventJournal,
    kReadMeasurementJournal,
    kClearJournals,
    kReadDeviceParameters,
    kWriteDeviceParameters,
    kStartMeasurements,
    kRereadSensor,
    kSetLoopRequest,
    kReadSensorValue,
    kWriteSensorValue,
    kStartSensorLog,
    kSendTerminalCommand,
    kLoadFactorySettings,
    kSaveFactorySettings,
};

// Whether the running worker is stopped before the operation starts.
enum class StopBefore {
    kAlways,
    kUnlessIdle,  // from the idle state nothing runs that needs a stop
};

// Whether opening the link starts the records over (identification, device and sensor state,
// write result). The single sensor operations start over all but the sensor's state: a value one
// panel read stays shown while another panel reads or writes another, and the sensor's type, PID
// coefficients and log parameters stay known while its log is read (its file and graph need
// them).
enum class LinkOpening { kWithReset, kWithoutReset, kKeepingSensorState };

// While the engine is in an operation's hand-over state, the sequence that runs there (the
// calibration loop) is first offered the new operation's inputs.
enum class HandOver {
    kNever,
    kOfferThenStart,  // taken: done, nothing restarts; refused: stop it and start as usual
    kOfferOnly,       // taken: done; refused: the operation is refused
};

// Which reads of the operation's sequence are retried: the mandatory ones, or every one (the
// device parameter read, whose blocks a write is built from: a lost answer would leave its block
// out of the write). The sensor reads keep to the mandatory ones: some of their reads are
// expected to go unanswered by a module that has no such value.
enum class ReadRetry { kMandatoryReads, kEveryRead };

// One operation, described once: its engine state, the link state of its sequence, the engine
// states it may start from and how it starts.
struct OperationRow {
    Operation operation;
    EngineState engineState;
    LinkState sequence;
    std::span<const std::int32_t> accepted;  // engine states, some of them never entered
    StopBefore stop;
    LinkOpening opening;
    bool storesInputs;  // the operation's inputs are stored under the data lock before the start
    HandOver handOver;
    EngineState handOverState;  // with HandOver::kNever: kEngineLinkClosed
    // Refused in engine state 16 while the calibration loop is busy with a queued calibration.
    bool refusedWhileLoopBusy;
    ReadRetry reads;
};

const OperationRow& OperationRowOf(Operation operation);
std::span<const OperationRow> OperationRows();
// True for the engine state of some operation: the state CompleteOperation brings back to idle.
bool IsOperationState(EngineState engineState);
// Whether the sequence that runs in this link state retries every read (ReadRetry::kEveryRead).
bool RetriesEveryRead(LinkState sequence);

// How a start goes, as the table says for the engine's state at that moment.
struct StartPlan {
    bool offerToRunning = false;  // hand the inputs to the running sequence first
    bool stopWorker = true;
    bool resetRecords = true;
    bool storeInputs = true;
    bool keepSensorState = false;  // with resetRecords: all but the SensorState
};

// The plan of a start from `engineState`; nothing when the operation is refused there.
std::optional<StartPlan> PlanStart(const OperationRow& row, EngineState engineState, bool loopBusy);

}  // namespace kavrim
