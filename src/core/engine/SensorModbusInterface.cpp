#include "core/engine/SensorModbusInterface.h"

#include <iterator>

#include "core/transport/ModbusComConnector.h"

namespace kavrim {

// The worker's table: which routine runs for which link state. Sensor sequences join it as
// they are built; a link state without an entry has no operation that may start it.
const SensorModbusInterface::SequenceEntry SensorModbusInterface::kSequences[] = {
    {kSeqReadEventJournal, &SensorModbusInterface::RunReadEventJournal},
    {kSeqReadMeasurementJournal, &SensorModbusInterface::RunReadMeasurementJournal},
    {kSeqClearJournals, &SensorModbusInterface::RunClearJournals},
    {kSeqReadDeviceParameters, &SensorModbusInterface::RunReadDeviceParameters},
    {kSeqMeasurements, &SensorModbusInterface::RunMeasurements},
    {kSeqWriteDeviceParameters, &SensorModbusInterface::RunWriteDeviceParameters},
    {kSeqTerminal, &SensorModbusInterface::RunTerminalExchange},
};

SensorModbusInterface::Sequence SensorModbusInterface::FindSequence(std::int32_t linkState) {
    for (const SequenceEntry& entry : kSequences) {
        if (entry.linkState == linkState) {
            return entry.run;
        }
    }
    return nullptr;
}

SensorModbusInterface::SensorModbusInterface() {
    master_.SetStopEvent(&stopEvent_);
}

SensorModbusInterface::~SensorModbusInterface() {
    StopWorker();
    master_.Close();
}

bool SensorModbusInterface::HasSequence(std::int32_t sequence) const {
    return FindSequence(sequence) != nullptr;
}

DeviceState SensorModbusInterface::CopyDeviceState() {
    TCsLock lock(dataLock_);
    return device_;
}

DeviceWriteResult SensorModbusInterface::CopyWriteResult() {
    TCsLock lock(dataLock_);
    return writeResult_;
}

SensorState SensorModbusInterface::CopySensorState() {
    TCsLock lock(dataLock_);
    return sensor_;
}

SensorTerminalLog SensorModbusInterface::CopyTerminalLog() {
    TCsLock lock(dataLock_);
    return terminalLog_;
}

SensorCalibrationLoopMeasurements SensorModbusInterface::CopyPoints() {
    TCsLock lock(dataLock_);
    return points_;
}

void SensorModbusInterface::ClearTerminalLog() {
    {
        TCsLock lock(dataLock_);
        terminalLog_.clear();
    }
    OnTerminalExchangeEnded(0);
}

bool SensorModbusInterface::StartMeasurementLog(const std::string& path) {
    TCsLock lock(dataLock_);
    return measurementLog_.Open(path);
}

void SensorModbusInterface::StopMeasurementLog() {
    TCsLock lock(dataLock_);
    measurementLog_.Close();
}

bool SensorModbusInterface::IsMeasurementLogOn() {
    TCsLock lock(dataLock_);
    return measurementLog_.IsOpen();
}

void SensorModbusInterface::SetPasswords(const AccessPasswords& passwords) {
    TCsLock lock(dataLock_);
    passwords_ = passwords;
}

AccessPasswords SensorModbusInterface::Passwords() {
    TCsLock lock(dataLock_);
    return passwords_;
}

void SensorModbusInterface::SetDeviceWriteRequest(const DeviceWriteRequest& request) {
    TCsLock lock(dataLock_);
    deviceWriteRequest_ = request;
}

void SensorModbusInterface::SetClearJournalChoice(bool events, bool measurements) {
    TCsLock lock(dataLock_);
    clearEventJournal_ = events;
    clearMeJournal_ = measurements;
}

void SensorModbusInterface::SetTerminalCommand(const std::string& command) {
    TCsLock lock(dataLock_);
    terminalCommand_ = command;
}

void SensorModbusInterface::SetOperationArgument(std::int32_t argument) {
    TCsLock lock(dataLock_);
    operationArgument_ = argument;
}

bool SensorModbusInterface::OpenLink(const LinkSettings& settings, bool reset) {
    if (reset) {
        identified_ = false;
        TCsLock lock(dataLock_);
        sensor_.Reset();
        device_.Reset();
        writeResult_.Reset();
    }
    master_.GetPacing().SetMode(settings.fastExchange ? PacingMode::kFast : PacingMode::kFixed);
    bool opened = false;
    if (settings.type == LinkSettings::kSerial) {
        const std::string path = settings.comDevice.empty()
                                     ? ModbusComConnector::DevicePathForPort(settings.comPort)
                                     : settings.comDevice;
        if (path.empty()) {
            linkState_ = kLinkNoPort;
            return false;
        }
        opened = master_.OpenSerial(path);
    } else if (settings.type == LinkSettings::kTcp) {
        const auto port = static_cast<std::uint16_t>(settings.tcpPort & 0xFFFF);
        if (settings.ipv4 == 0 || port == 0) {
            linkState_ = kLinkNoPort;
            return false;
        }
        opened = master_.OpenTcp(settings.ipv4, port);
    } else {
        linkState_ = kLinkNoPort;
        return false;
    }
    linkState_ = opened ? kLinkReady : kLinkOpenFailed;
    return opened;
}

void SensorModbusInterface::CloseLinkNow() {
    StopWorker();
    master_.Close();
    linkState_ = kLinkClosed;
}

void SensorModbusInterface::StartWorker(std::int32_t sequence) {
    StopWorker();
    stopEvent_.Reset();
    linkState_ = sequence;
    worker_ = std::thread([this, sequence] { WorkerBody(sequence); });
}

void SensorModbusInterface::StopWorker() {
    if (worker_.joinable()) {
        stopEvent_.Set();
        worker_.join();
    }
}

void SensorModbusInterface::WorkerBody(std::int32_t sequence) {
    const Sequence run = FindSequence(sequence);
    if (run != nullptr) {
        (this->*run)();
    } else {
        EndSequence(kLinkFailed);
    }
}

bool SensorModbusInterface::StopRequested() {
    if (stopEvent_.IsSet()) {
        linkState_ = kLinkReady;
        return true;
    }
    return false;
}

bool SensorModbusInterface::FailSequence() {
    linkState_ = kLinkFailed;
    OnSequenceEnded();
    return false;
}

void SensorModbusInterface::EndSequence(std::int32_t linkState) {
    linkState_ = linkState;
    OnSequenceEnded();
}

bool SensorModbusInterface::SendSensorAccessSwitch(bool on) {
    std::string value;
    return master_.QueryText(on ? "@IWSW 1" : "@IWSW 0", "@IASW", value, on);
}

}  // namespace kavrim
