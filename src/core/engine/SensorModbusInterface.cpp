// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SensorModbusInterface.h"

#include <algorithm>

#include "core/engine/OperationTable.h"
#include "core/engine/SensorSteps.h"
#include "core/engine/SequenceTable.h"
#include "core/sensorproto/SensorCommandSet.h"
#include "core/transport/ModbusComConnector.h"

namespace kavrim {

// Passes work from the window thread to one worker thread and hands the results back as copies.
// Setters store a sequence's inputs in the engine records under the data lock, then StartWorker
// runs the sequence registered for a link state, and the Copy methods read what it has stored so
// far. The link is reached through the context's master, and the measurement log through
// WithFiles. Inputs must be in place before the start, and StopWorker has to come before anything
// the worker uses is closed.
SensorModbusInterface::SensorModbusInterface() : context_(*this) {}

// The worker exchanges through the master, so it is joined before the link closes. Destroying a
// thread that is still joinable would also end the program.
SensorModbusInterface::~SensorModbusInterface() {
    StopWorker();
    context_.Master().Close();
}

// Asks the same table as WorkerBody, where a state without an entry ends in kLinkFailed.
bool SensorModbusInterface::HasSequence(kavrim::LinkState sequence) const {
    return FindSequence(sequence) != nullptr;
}

DeviceState SensorModbusInterface::CopyDeviceState() {
    return WithRecords([](const EngineRecords& records) { return records.device; });
}

LinkFailure SensorModbusInterface::CopyLinkFailure() {
    return WithRecords([](const EngineRecords& records) { return records.linkFailure; });
}

DeviceWriteResult SensorModbusInterface::CopyWriteResult() {
    return WithRecords([](const EngineRecords& records) { return records.writeResult; });
}

SensorState SensorModbusInterface::CopySensorState() {
    return WithRecords([](const EngineRecords& records) { return records.sensor; });
}

SensorTerminalLog SensorModbusInterface::CopyTerminalLog() {
    return WithRecords([](const EngineRecords& records) { return records.terminalLog; });
}

SensorCalibrationLoopMeasurements SensorModbusInterface::CopyPoints() {
    return WithRecords([](const EngineRecords& records) { return records.points; });
}

std::vector<SensorCalibrationLoopMeasurementsPoint> SensorModbusInterface::CopyLastPoints(
    std::size_t count) {
    return WithRecords([count](const EngineRecords& records) {
        const auto& points = records.points.Points();
        // Clamped so that the start cannot fall before begin(): with 5 points a count of 2 copies
        // the 4th and 5th, and a count of 9 copies all 5.
        const std::size_t taken = std::min(count, points.size());
        return std::vector<SensorCalibrationLoopMeasurementsPoint>(
            points.end() - static_cast<std::ptrdiff_t>(taken), points.end());
    });
}

SensorIntlog SensorModbusInterface::CopyIntlog(std::size_t from) {
    return WithRecords([from](const EngineRecords& records) {
        // A position past the end gives an empty copy: of 10 records, 7 returns the last three and
        // 12 is cut to 10 and returns none.
        const std::size_t first = std::min(from, records.intlog.size());
        return SensorIntlog(records.intlog.begin() + static_cast<std::ptrdiff_t>(first),
                            records.intlog.end());
    });
}

JournalProgress SensorModbusInterface::CopyEventJournalProgress() {
    return WithRecords(
        [](const EngineRecords& records) { return records.eventJournal.Progress(); });
}

JournalProgress SensorModbusInterface::CopyMeJournalProgress() {
    return WithRecords([](const EngineRecords& records) { return records.meJournal.Progress(); });
}

JournalSlice<ModbusJournalRecord> SensorModbusInterface::CopyEventJournalRecords(
    const JournalCursor& taken, std::uint32_t max) {
    return WithRecords(
        [&](const EngineRecords& records) { return records.eventJournal.SliceAfter(taken, max); });
}

JournalSlice<ModbusMeJournalRecord> SensorModbusInterface::CopyMeJournalRecords(
    const JournalCursor& taken, std::uint32_t max) {
    return WithRecords(
        [&](const EngineRecords& records) { return records.meJournal.SliceAfter(taken, max); });
}

void SensorModbusInterface::ForgetJournals() {
    context_.Locked([](EngineRecords& records) {
        records.eventJournal.Clear();
        records.meJournal.Clear();
    });
    // Sent once the data lock is released and both journals are empty, so a handler of the first
    // hook does not find the other journal's old records.
    for (const Hook hook : {Hook::kEventJournalProgress, Hook::kEventJournalRecords,
                            Hook::kMeJournalProgress, Hook::kMeJournalRecords}) {
        Notify(hook, 0);
    }
}

void SensorModbusInterface::ClearTerminalLog() {
    context_.Locked([](EngineRecords& records) { records.terminalLog.clear(); });
    // Clearing is announced as an ended exchange, so handlers of this hook must cope with an empty
    // log.
    Notify(Hook::kTerminalExchangeEnded, 0);
}

bool SensorModbusInterface::StartMeasurementLog(const std::string& path) {
    return context_.WithFiles([&](EngineFiles& files) {
        // Cleared under the same lock as the opening, so an error read later belongs to this log
        // and not to the one before.
        files.measurementLogError.reset();
        return files.measurementLog.Open(path);
    });
}

std::optional<int> SensorModbusInterface::MeasurementLogError() {
    return context_.WithFiles([](const EngineFiles& files) { return files.measurementLogError; });
}

// Leaves the stored error alone: a failure can still be read after the stop, until the next start
// clears it.
void SensorModbusInterface::StopMeasurementLog() {
    context_.WithFiles([](EngineFiles& files) { files.measurementLog.Close(); });
}

bool SensorModbusInterface::IsMeasurementLogOn() {
    return context_.WithFiles(
        [](const EngineFiles& files) { return files.measurementLog.IsOpen(); });
}

void SensorModbusInterface::SetPasswords(const AccessPasswords& passwords) {
    context_.Locked([&](EngineRecords& records) { records.passwords = passwords; });
}

AccessPasswords SensorModbusInterface::Passwords() {
    return WithRecords([](const EngineRecords& records) { return records.passwords; });
}

bool SensorModbusInterface::OpenExchangeLog(const std::string& path) {
    return context_.Master().OpenExchangeLog(path);
}

void SensorModbusInterface::CloseExchangeLog() {
    context_.Master().CloseExchangeLog();
}

bool SensorModbusInterface::IsExchangeLogOn() {
    return context_.Master().IsExchangeLogOn();
}

// Fills the same slot as SetSensorWrite, so the later of the two calls decides what is written.
void SensorModbusInterface::SetDeviceWriteRequest(const DeviceWriteRequest& request) {
    context_.Locked([&](EngineRecords& records) { records.deviceWriteRequest = request; });
}

void SensorModbusInterface::SetClearJournalChoice(bool events, bool measurements) {
    context_.Locked([&](EngineRecords& records) {
        records.clearJournals = {events, measurements};
    });
}

void SensorModbusInterface::SetJournalReadRequest(const JournalReadRequest& request) {
    context_.Locked([&](EngineRecords& records) { records.journalReadRequest = request; });
}

void SensorModbusInterface::SetTerminalCommand(const std::string& command) {
    context_.Locked([&](EngineRecords& records) { records.terminalCommand = command; });
}

// A single slot: the sensor parameter and re-read sequences take it as the channel index.
void SensorModbusInterface::SetOperationArgument(std::int32_t argument) {
    context_.Locked([&](EngineRecords& records) { records.operationArgument = argument; });
}

// Taken by value and moved in, so the list is not copied while the data lock is held.
void SensorModbusInterface::SetSensorReads(std::vector<SensorRead> reads) {
    context_.Locked([&](EngineRecords& records) { records.sensorReads = std::move(reads); });
}

void SensorModbusInterface::SetSensorWriteRequest(const SensorWriteRequest& request) {
    context_.Locked([&](EngineRecords& records) { records.sensorWriteRequest = request; });
}

// Both parts go in under one lock because RunWriteSensorParameters takes them out together and
// must get a matching pair.
void SensorModbusInterface::SetSensorWrite(const SensorWriteRecord& record,
                                           const DeviceWriteRequest& request) {
    context_.Locked([&](EngineRecords& records) {
        records.sensorWriteRecord = record;
        records.deviceWriteRequest = request;
    });
}

// On false the link state tells why: kLinkNoPort when the settings name no usable endpoint,
// kLinkOpenFailed when opening was tried. The reset and the pacing have taken effect even then.
bool SensorModbusInterface::OpenLink(const LinkSettings& settings, bool reset,
                                     bool keepSensorState) {
    ModbusAsciiMaster& master = context_.Master();
    if (reset) {
        context_.SetIdentified(false);
        context_.Locked([keepSensorState](EngineRecords& records) {
            if (!keepSensorState) {
                records.sensor.Reset();
            }
            records.device.Reset();
            records.writeResult.Reset();
        });
    }
    // Set before the opening and on each call, so a changed setting also reaches a connector that
    // is already open.
    master.GetPacing().SetMode(settings.fastExchange ? PacingMode::kFast : PacingMode::kFixed);
    bool opened = false;
    if (settings.type == LinkSettings::kSerial) {
        // A device path in the settings wins over the port number.
        const std::string path = settings.comDevice.empty()
                                     ? ModbusComConnector::DevicePathForPort(settings.comPort)
                                     : settings.comDevice;
        if (path.empty()) {
            context_.SetLinkState(kLinkNoPort);
            return false;
        }
        opened = master.OpenSerial(path);
    } else if (settings.type == LinkSettings::kTcp) {
        // Only the low 16 bits count, so 65536 becomes 0 and is refused below like a missing port.
        const auto port = static_cast<std::uint16_t>(settings.tcpPort & 0xFFFF);
        if ((settings.ipv4 == 0 && settings.ipv6.empty()) || port == 0) {
            context_.SetLinkState(kLinkNoPort);
            return false;
        }
        // With both addresses given, IPv6 is used.
        opened = settings.ipv6.empty() ? master.OpenTcp(settings.ipv4, port)
                                       : master.OpenTcp6(settings.ipv6, port);
    } else {
        context_.SetLinkState(kLinkNoPort);
        return false;
    }
    context_.SetLinkState(opened ? kLinkReady : kLinkOpenFailed);
    return opened;
}

bool SensorModbusInterface::ProbeOpenLink() {
    IConnector* connector = context_.Master().Connector();
    // Writing nothing connects a TCP socket and touches nothing on a serial port.
    return connector != nullptr && connector->Write(context_.Master().EndpointKey(), nullptr, 0);
}

// The closed state is set last: a sequence that is still ending may set its own state, which would
// otherwise replace it.
void SensorModbusInterface::CloseLinkNow() {
    StopWorker();
    context_.Master().Close();
    context_.SetLinkState(kLinkClosed);
}

void SensorModbusInterface::StartWorker(kavrim::LinkState sequence) {
    // Also joins a worker that has already finished, since assigning to a joinable thread ends the
    // program.
    StopWorker();
    context_.StopEvent().Reset();
    // Set before the thread exists; set afterwards, it could overwrite the end state of a sequence
    // that finishes quickly.
    context_.SetLinkState(sequence);
    worker_ = std::thread([this, sequence] { WorkerBody(sequence); });
}

// Must not be called on the worker itself, which cannot join itself, nor with the data lock held,
// which the worker may need in order to finish.
void SensorModbusInterface::StopWorker() {
    if (worker_.joinable()) {
        // Comes before the join, which would otherwise last until the sequence ended by itself.
        context_.StopEvent().Set();
        worker_.join();
        // The worker has gone: the window thread's own exchanges (the pass-through switch)
        // must not be cut short by a stop meant for it.
        context_.StopEvent().Reset();
    }
}

void SensorModbusInterface::WorkerBody(kavrim::LinkState sequence) {
    // Set anew for each run, so the retry rule of the previous sequence does not carry over.
    context_.SetSequenceRetriesReads(RetriesEveryRead(sequence));
    if (const SequenceRun run = FindSequence(sequence)) {
        run(context_);
    } else {
        // Without this the link state would stay at the value StartWorker set, as if the sequence
        // were still running.
        context_.EndSequence(kLinkFailed);
    }
}

bool SensorModbusInterface::SendSensorAccessSwitch(bool on) {
    // The count shows whether a request went out even when no answer came: 12 before and 13 after
    // marks the access as possibly on, although the query failed.
    const std::uint64_t sentBefore = context_.Master().RequestsSent();
    std::string value;
    const bool ok = context_.Master().QueryText(on ? "@IWSW 1" : "@IWSW 0", "@IASW", value, on);
    if (on) {
        // An earlier switch-on stays remembered when this one could not be sent.
        sensorAccessMayBeOn_ =
            sensorAccessMayBeOn_ || context_.Master().RequestsSent() != sentBefore;
    } else {
        sensorAccessMayBeOn_ = false;  // one try: a detector that does not answer is not chased
    }
    // False does not mean the access is off; SensorAccessMayBeOn tells whether a switch-off is
    // still due.
    return ok;
}

bool SensorModbusInterface::SendChannelSelection(std::int32_t index) {
    // The code and channel are copied out first, so the data lock is not held during the exchange.
    const steps::ChannelSelection selection =
        context_.Locked([index](const EngineRecords& records) {
            return steps::ChannelSelectionFor(records, index);
        });
    // An unknown selection stops here before anything is sent; the caller gets the same false as
    // for a failed exchange.
    return selection.known &&
           SensorCommandSet(context_.Master())
               .SelectChannel(selection.accessCode, selection.channel, /*retry=*/false);
}

}  // namespace kavrim
