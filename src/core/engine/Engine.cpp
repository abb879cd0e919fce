#include "core/engine/Engine.h"

#include <algorithm>

#include "core/base/Log.h"

namespace kavrim {

namespace {

// Engine states from which an operation may start (besides the idle set).
constexpr std::initializer_list<std::int32_t> kClearJournalStates = {1, 3, 11, 14, 16, 19};
constexpr std::initializer_list<std::int32_t> kTerminalStates = {1, 3, 5, 6, 7, 11, 14, 16, 19};

}  // namespace

Engine::Engine(MessagePoster* poster) : NotificationMap(poster) {}

// The worker calls the hooks of this class: it must be gone before this part of the object.
Engine::~Engine() {
    StopWorker();
}

void Engine::SetState(std::int32_t state) {
    const std::int32_t previous = engineState_;
    engineState_ = state;
    PostState(previous, state);
}

bool Engine::Accepts(const Operation& operation, std::int32_t state) {
    return std::find(operation.acceptedStates.begin(), operation.acceptedStates.end(), state) !=
           operation.acceptedStates.end();
}

template <typename StoreInputs>
bool Engine::Start(const Operation& operation, StoreInputs storeInputs) {
    if (!Accepts(operation, engineState_) || !HasSequence(operation.sequence)) {
        LogInfo("operation ", operation.engineState, " refused in engine state ", engineState_);
        return false;
    }
    engineState_ = kEngineIdle;
    StopWorker();
    engineState_ = operation.engineState;
    if (OpenLink(link_, true) && IsLinkReady(LinkState())) {
        storeInputs();
        StartWorker(operation.sequence);
        PostState(kEngineIdle, operation.engineState);
        return true;
    }
    LogWarning("operation ", operation.engineState,
               " not started: the link cannot be opened (link state ", LinkState(), ")");
    engineState_ = kEngineIdle;
    PostState(operation.engineState, kEngineIdle);
    return false;
}

bool Engine::ReadEventJournal() {
    return Start({kEngineReadEventJournal, kSeqReadEventJournal, kIdleEngineStates}, [] {});
}

bool Engine::ReadMeasurementJournal() {
    return Start({kEngineReadMeasurementJournal, kSeqReadMeasurementJournal, kIdleEngineStates},
                 [] {});
}

bool Engine::ClearJournals(bool eventJournal, bool measurementJournal) {
    if (!eventJournal && !measurementJournal) {
        return false;
    }
    return Start({kEngineClearJournals, kSeqClearJournals, kClearJournalStates},
                 [&] { SetClearJournalChoice(eventJournal, measurementJournal); });
}

bool Engine::ReadDeviceParameters() {
    return Start({kEngineReadDeviceParameters, kSeqReadDeviceParameters, kIdleEngineStates}, [] {});
}

bool Engine::WriteDeviceParameters(const DeviceWriteRequest& request) {
    return Start({kEngineWriteDeviceParameters, kSeqWriteDeviceParameters, kIdleEngineStates},
                 [&] { SetDeviceWriteRequest(request); });
}

bool Engine::StartMeasurements() {
    return Start({kEngineMeasurements, kSeqMeasurements, kIdleEngineStates}, [] {});
}

bool Engine::SendTerminalCommand(const std::string& command) {
    return Start({kEngineTerminal, kSeqTerminal, kTerminalStates},
                 [&] { SetTerminalCommand(command); });
}

bool Engine::ReadSensorParameters(std::int32_t channel) {
    return Start({kEngineReadSensorParameters, kSeqReadSensorParameters, kIdleEngineStates},
                 [&] { SetOperationArgument(channel); });
}

bool Engine::RereadSensor(std::int32_t channel) {
    return Start({kEngineRereadSensor, kSeqRereadSensor, kIdleEngineStates},
                 [&] { SetOperationArgument(channel); });
}

void Engine::StopOperation() {
    engineState_ = kEngineIdle;
    StopWorker();
}

bool Engine::AbortOperation(std::int32_t engineState, std::int32_t sequence) {
    if (engineState_ != engineState || LinkState() != sequence) {
        return false;
    }
    StopOperation();
    PostState(engineState, kEngineIdle);
    return true;
}

void Engine::CompleteOperation() {
    const std::int32_t state = engineState_;
    const bool operationRuns = state == kEngineReadSensorParameters || (state >= 4 && state <= 22);
    if (operationRuns && IsLinkReady(LinkState())) {
        engineState_ = kEngineIdle;
        PostState(state, kEngineIdle);
    }
}

void Engine::CloseLink() {
    CloseLinkNow();
}

bool Engine::StartSensorAccess() {
    StopOperation();
    if (!OpenLink(link_, false)) {
        return false;
    }
    return SendSensorAccessSwitch(true);
}

void Engine::StopSensorAccess() {
    StopOperation();
    if (OpenLink(link_, false)) {
        SendSensorAccessSwitch(false);
    }
}

bool Engine::OpenLinkWithoutReset() {
    return OpenLink(link_, false);
}

}  // namespace kavrim
