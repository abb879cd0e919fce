// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/OperationTable.h"

#include <algorithm>
#include <array>

#include "core/engine/EngineStates.h"

namespace kavrim {
namespace {

// The engine states from which operations may start. The idle set is where pages enable most of
// their commands; 3, 7 and 14 are never entered but accepted all the same.
constexpr std::int32_t kIdleSet[] = {1, 3, 5, 6, 7, 11, 14, 16, 19};
constexpr std::int32_t kClearJournalStates[] = {1, 3, 11, 14, 16, 19};
constexpr std::int32_t kLoopStates[] = {1, 3, 5, 6, 7, 11, 14, 16};
constexpr std::int32_t kSensorLogStates[] = {1, 3, 5, 6, 7, 11, 14};

constexpr auto kAlways = StopBefore::kAlways;
constexpr auto kReset = LinkOpening::kWithReset;
constexpr auto kResetButTheSensor = LinkOpening::kKeepingSensorState;
constexpr auto kNoHandOver = HandOver::kNever;
constexpr EngineState kNone = kEngineLinkClosed;  // the hand-over state of kNoHandOver
constexpr auto kMandatoryReads = ReadRetry::kMandatoryReads;
constexpr auto kEveryRead = ReadRetry::kEveryRead;

constexpr std::array<OperationRow, 16> kRows = {{
    {Operation::kReadSensorParameters, kEngineReadSensorParameters, kSeqReadSensorParameters,
     kIdleSet, kAlways, kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kWriteSensorParameters, kEngineWriteSensorParameters, kSeqWriteSensorParameters,
     kIdleSet, kAlways, kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kReadEventJournal, kEngineReadEventJournal, kSeqReadEventJournal, kIdleSet, kAlways,
     kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kReadMeasurementJournal, kEngineReadMeasurementJournal, kSeqReadMeasurementJournal,
     kIdleSet, kAlways, kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kClearJournals, kEngineClearJournals, kSeqClearJournals, kClearJournalStates,
     kAlways, kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kReadDeviceParameters, kEngineReadDeviceParameters, kSeqReadDeviceParameters,
     kIdleSet, kAlways, kReset, true, kNoHandOver, kNone, false, kEveryRead},
    {Operation::kWriteDeviceParameters, kEngineWriteDeviceParameters, kSeqWriteDeviceParameters,
     kIdleSet, kAlways, kReset, true, kNoHandOver, kNone, false, kMandatoryReads},
    // Measurement polling and the internal log store nothing: they have no inputs.
    {Operation::kStartMeasurements, kEngineMeasurements, kSeqMeasurements, kIdleSet, kAlways,
     kReset, false, kNoHandOver, kNone, false, kMandatoryReads},
    {Operation::kRereadSensor, kEngineRereadSensor, kSeqRereadSensor, kIdleSet, kAlways, kReset,
     true, kNoHandOver, kNone, false, kMandatoryReads},
    // A new request changes the running loop from its next cycle on, without a restart; from
    // any other state the loop starts on the link as it is.
    {Operation::kSetLoopRequest, kEngineCalibrationLoop, kSeqCalibrationLoop, kLoopStates, kAlways,
     LinkOpening::kWithoutReset, true, HandOver::kOfferOnly, kEngineCalibrationLoop, false,
     kMandatoryReads},
    {Operation::kReadSensorValue, kEngineReadSensorValue, kSeqReadSensorValue, kLoopStates, kAlways,
     kResetButTheSensor, true, kNoHandOver, kNone, true, kMandatoryReads},
    // A point calibration asked for while the cyclic loop runs is queued for its next cycle.
    {Operation::kWriteSensorValue, kEngineWriteSensorValue, kSeqWriteSensorValue, kLoopStates,
     kAlways, kResetButTheSensor, true, HandOver::kOfferThenStart, kEngineCalibrationLoop, true,
     kMandatoryReads},
    {Operation::kStartSensorLog, kEngineSensorLog, kSeqSensorLog, kSensorLogStates, kAlways,
     kResetButTheSensor, false, kNoHandOver, kNone, false, kMandatoryReads},
    // A raw terminal line changes none of the records, and keeping them keeps the channel mask
    // that the terminal page's channel switch needs.
    {Operation::kSendTerminalCommand, kEngineTerminal, kSeqTerminal, kIdleSet,
     StopBefore::kUnlessIdle, LinkOpening::kWithoutReset, true, kNoHandOver, kNone, false,
     kMandatoryReads},
    {Operation::kLoadFactorySettings, kEngineLoadFactorySettings, kSeqLoadFactorySettings,
     kLoopStates, kAlways, kReset, true, kNoHandOver, kNone, true, kMandatoryReads},
    {Operation::kSaveFactorySettings, kEngineSaveFactorySettings, kSeqSaveFactorySettings,
     kLoopStates, kAlways, kReset, true, kNoHandOver, kNone, true, kMandatoryReads},
}};

// The table is looked up by the operation's number.
constexpr bool InOperationOrder() {
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        if (static_cast<std::size_t>(kRows[i].operation) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InOperationOrder(), "one row per operation, in the order of Operation");

bool Accepts(const OperationRow& row, EngineState engineState) {
    return std::find(row.accepted.begin(), row.accepted.end(), engineState) != row.accepted.end();
}

}  // namespace

const OperationRow& OperationRowOf(Operation operation) {
    return kRows[static_cast<std::size_t>(operation)];
}

std::span<const OperationRow> OperationRows() {
    return kRows;
}

bool IsOperationState(EngineState engineState) {
    return std::any_of(kRows.begin(), kRows.end(), [engineState](const OperationRow& row) {
        return row.engineState == engineState;
    });
}

bool RetriesEveryRead(LinkState sequence) {
    return std::any_of(kRows.begin(), kRows.end(), [sequence](const OperationRow& row) {
        return row.sequence == sequence && row.reads == ReadRetry::kEveryRead;
    });
}

std::optional<StartPlan> PlanStart(const OperationRow& row, EngineState engineState,
                                   bool loopBusy) {
    if (!Accepts(row, engineState)) {
        return std::nullopt;
    }
    if (row.refusedWhileLoopBusy && engineState == kEngineCalibrationLoop && loopBusy) {
        return std::nullopt;
    }
    StartPlan plan;
    plan.offerToRunning = row.handOver != HandOver::kNever && engineState == row.handOverState;
    plan.stopWorker = !(row.stop == StopBefore::kUnlessIdle && engineState == kEngineIdle);
    plan.resetRecords = row.opening != LinkOpening::kWithoutReset;
    plan.keepSensorState = row.opening == LinkOpening::kKeepingSensorState;
    plan.storeInputs = row.storesInputs;
    return plan;
}

}  // namespace kavrim
