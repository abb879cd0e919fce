// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Engine.h"

#include "core/base/Log.h"
#include "core/sensorproto/SensorReadCodes.h"
#include "core/sensorproto/SensorWriteCodes.h"
#include "core/settings/AccessWords.h"

namespace kavrim {

Engine::Engine(MessagePoster* poster) : NotificationMap(poster) {
    SetPasswords(DefaultAccessPasswords());
}

// The worker calls the hooks of this class: it must be gone before this part of the object.
Engine::~Engine() {
    StopWorker();
}

void Engine::SetState(EngineState state) {
    const EngineState previous = engineState_;
    engineState_ = state;
    PostState(previous, state);
}

bool Engine::CanStart(Operation operation) const {
    const OperationRow& row = OperationRowOf(operation);
    // The same test as in Start, so an enabled command is not refused for its state; the link may
    // still fail to open.
    return PlanStart(row, engineState_, IsLoopBusy()).has_value() && HasSequence(row.sequence);
}

bool Engine::Start(Operation operation, const StartActions& actions) {
    const OperationRow& row = OperationRowOf(operation);
    const std::optional<StartPlan> plan = PlanStart(row, engineState_, IsLoopBusy());
    if (!plan || !HasSequence(row.sequence)) {
        LogInfo("operation ", row.engineState, " refused in engine state ", engineState_);
        return false;
    }
    if (observer_ == nullptr) {
        return StartAsPlanned(row, *plan, actions);
    }
    observer_->OnOperationStarting(operation);
    const bool started = StartAsPlanned(row, *plan, actions);
    observer_->OnOperationStarted(operation, started);
    return started;
}

bool Engine::StartAsPlanned(const OperationRow& row, const StartPlan& plan,
                            const StartActions& actions) {
    if (plan.offerToRunning) {
        if (actions.handOver && actions.handOver()) {
            return true;
        }
        if (row.handOver == HandOver::kOfferOnly) {
            const EngineState running = engineState_;
            engineState_ = kEngineIdle;
            PostState(running, kEngineIdle);
            return false;
        }
    }
    if (plan.stopWorker) {
        engineState_ = kEngineIdle;
        StopWorker();
    }
    engineState_ = row.engineState;
    if (OpenLink(link_, plan.resetRecords, plan.keepSensorState) && IsLinkReady(LinkState())) {
        if (plan.storeInputs && actions.storeInputs) {
            actions.storeInputs();
        }
        StartWorker(row.sequence);
        PostState(kEngineIdle, row.engineState);
        return true;
    }
    LogWarning("operation ", row.engineState,
               " not started: the link cannot be opened (link state ", LinkState(), ")");
    engineState_ = kEngineIdle;
    if (actions.refused) {
        actions.refused();
    }
    PostState(row.engineState, kEngineIdle);
    return false;
}

bool Engine::ReadEventJournal() {
    return ReadEventJournal(JournalReadRequest{});
}

bool Engine::ReadMeasurementJournal() {
    return ReadMeasurementJournal(JournalReadRequest{});
}

bool Engine::ReadEventJournal(const JournalReadRequest& request) {
    return Start(Operation::kReadEventJournal, {[&] { SetJournalReadRequest(request); }, {}, {}});
}

bool Engine::ReadMeasurementJournal(const JournalReadRequest& request) {
    return Start(Operation::kReadMeasurementJournal,
                 {[&] { SetJournalReadRequest(request); }, {}, {}});
}

bool Engine::ClearJournals(bool eventJournal, bool measurementJournal) {
    if (!eventJournal && !measurementJournal) {
        return false;
    }
    return Start(Operation::kClearJournals,
                 {[&] { SetClearJournalChoice(eventJournal, measurementJournal); }, {}, {}});
}

bool Engine::ReadDeviceParameters() {
    return Start(Operation::kReadDeviceParameters);
}

bool Engine::WriteDeviceParameters(const DeviceWriteRequest& request) {
    return Start(Operation::kWriteDeviceParameters,
                 {[&] { SetDeviceWriteRequest(request); }, {}, {}});
}

bool Engine::StartMeasurements() {
    return Start(Operation::kStartMeasurements);
}

bool Engine::SendTerminalCommand(const std::string& command) {
    return Start(Operation::kSendTerminalCommand, {[&] { SetTerminalCommand(command); }, {}, {}});
}

bool Engine::ReadSensorParameters(std::int32_t channel) {
    return Start(Operation::kReadSensorParameters,
                 {[&] { SetOperationArgument(channel); }, {}, {}});
}

bool Engine::WriteSensorParameters(std::int32_t channel, const SensorWriteRecord& sensorWrite,
                                   const DeviceWriteRequest& deviceWrite) {
    return Start(Operation::kWriteSensorParameters, {[&] {
                                                         SetOperationArgument(channel);
                                                         SetSensorWrite(sensorWrite, deviceWrite);
                                                     },
                                                     {},
                                                     {}});
}

bool Engine::RereadSensor(std::int32_t channel) {
    return Start(Operation::kRereadSensor, {[&] { SetOperationArgument(channel); }, {}, {}});
}

bool Engine::ReadSensorValue(std::int32_t readCode) {
    const std::span<const SensorRead> reads = ReadsOfReadCode(readCode);
    return ReadSensorValues({reads.begin(), reads.end()});
}

bool Engine::ReadSensorValues(std::vector<SensorRead> reads) {
    // Moving out of reads is fine because Start calls storeInputs at most once.
    return Start(Operation::kReadSensorValue, {[&] { SetSensorReads(std::move(reads)); }, {}, {}});
}

bool Engine::WriteSensorValue(const SensorWriteRequest& request) {
    // For other codes the hand-over returns false without queueing anything, and Start goes on by
    // the row's rule.
    const bool calibration =
        request.code == kCalibratePoint1Code || request.code == kCalibratePoint2Code;
    return Start(Operation::kWriteSensorValue,
                 {[&] { SetSensorWriteRequest(request); },
                  [&] { return calibration && QueueCalibration(request); },
                  {}});
}

bool Engine::SetLoopRequest(const LoopMeasurementRequest& request) {
    if (!request.IsEmpty()) {
        return Start(
            Operation::kSetLoopRequest,
            {[&] { TakeLoopRequest(request); }, [&] { return OfferLoopRequest(request); }, {}});
    }
    if (!PlanStart(OperationRowOf(Operation::kSetLoopRequest), engineState_, /*loopBusy=*/false)) {
        return false;
    }
    StopLoop(request);
    const EngineState previous = engineState_;
    engineState_ = kEngineIdle;
    if (previous == kEngineCalibrationLoop) {
        PostState(previous, kEngineIdle);
    }
    ClearPoints();
    return true;
}

bool Engine::StartSensorLog() {
    return Start(Operation::kStartSensorLog);
}

bool Engine::LoadFactorySettings(std::int32_t channel) {
    return Start(Operation::kLoadFactorySettings, {[&] { SetOperationArgument(channel); }, {}, {}});
}

bool Engine::SaveFactorySettings(std::int32_t channel) {
    return Start(Operation::kSaveFactorySettings, {[&] { SetOperationArgument(channel); }, {}, {}});
}

void Engine::StopOperation() {
    engineState_ = kEngineIdle;
    StopWorker();
}

bool Engine::AbortOperation(EngineState engineState, kavrim::LinkState sequence) {
    if (engineState_ != engineState || LinkState() != sequence) {
        return false;
    }
    StopOperation();
    PostState(engineState, kEngineIdle);
    return true;
}

void Engine::CompleteOperation() {
    const EngineState state = engineState_;
    if (IsOperationState(state) && IsLinkReady(LinkState())) {
        engineState_ = kEngineIdle;
        PostState(state, kEngineIdle);
    }
}

void Engine::CloseLink() {
    CloseLinkNow();
}

bool Engine::StartSensorAccess() {
    StopOperation();
    if (!OpenLink(link_, /*reset=*/false)) {
        return false;
    }
    return SendSensorAccessSwitch(/*on=*/true);
}

void Engine::StopSensorAccess() {
    StopOperation();
    if (OpenLink(link_, /*reset=*/false)) {
        SendSensorAccessSwitch(/*on=*/false);
    }
}

void Engine::LeaveSensorAccess() {
    if (SensorAccessMayBeOn()) {
        StopSensorAccess();
    }
}

bool Engine::OpenLinkWithoutReset() {
    return OpenLink(link_, /*reset=*/false);
}

bool Engine::SwitchSensorChannel(std::int32_t index) {
    // An open link (ready, or a sequence running on it) is used as it is: opening it again
    // would mark it ready under a running sequence.
    const kavrim::LinkState state = LinkState();
    const bool open = state >= kLinkFailed || OpenLinkWithoutReset();
    return open && SendChannelSelection(index);
}

bool Engine::ProbeLink() {
    return OpenLink(link_, /*reset=*/false) && ProbeOpenLink();
}

}  // namespace kavrim
