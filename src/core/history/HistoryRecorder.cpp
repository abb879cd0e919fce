// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistoryRecorder.h"

#include <algorithm>
#include <ctime>

#include "core/base/Log.h"
#include "core/base/NumberText.h"
#include "core/device/DeviceWriteItems.h"
#include "core/history/HistoryCapture.h"
#include "core/sensorproto/SensorChannelSelection.h"

namespace kavrim {
namespace {

// Watches the engine's operations and posts what each one yielded to the history writer. A started
// operation is noted in running_; when the engine falls idle, the link closes or the next
// operation starts, Harvest copies the records it needs and posts a job. A calibration spans more:
// the state before the write is kept, the outcome is recorded at its end, and a later
// concentration reading completes the as-left side. known_ and moduleSerials_ carry the identity
// of the detector and its sensors from one operation to the next.
constexpr std::uint32_t kCodes[] = {kEngineStateChanged, kSequenceEnded, kPointListChanged};

bool ReadsConcentration(const std::vector<SensorRead>& reads) {
    return std::any_of(reads.begin(), reads.end(), [](const SensorRead& read) {
        return read.parameter == SensorParameter::DT;
    });
}

// The channel record slot of a sensor channel index, when the common block tells it.
std::optional<std::size_t> ChannelSlot(const DeviceState& device, std::int32_t index) {
    if (!device.commonValid) {
        return std::nullopt;
    }
    // Channel numbers start at 1 and slots at 0, so number 3 gives slot 2. A number outside the
    // slots is refused here, because callers index the channel arrays with the result unchecked.
    const int number = SensorChannelNumber(device.common, index);
    if (number < 1 || number > static_cast<int>(detector::kChannelSlots)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(number - 1);
}

// A journal read's results, copied out of the engine's records.
struct JournalCopy {
    DeviceState device;
    std::vector<ArchivedEvent> events;
    std::vector<ArchivedMeasurement> measurements;
    // Set only when WholeRingOf accepts the read; the records above are archived without it too.
    std::optional<JournalRing> ring;
    std::uint32_t count = 0;
    bool valid = false;
};

// Runs inside WithRecords and copies everything out, so nothing in the result refers to the
// engine's records afterwards. Only the vector of the chosen journal is filled; the other stays
// empty.
JournalCopy CopyJournal(const EngineRecords& records, bool events) {
    JournalCopy c;
    c.device = records.device;
    if (events) {
        c.events = ReadEvents(records.eventJournal);
        c.ring = WholeRingOf(records.eventJournal);
        c.count = records.eventJournal.buffer.RecordCount();
        c.valid = records.eventJournal.buffer.IsValid();
    } else {
        c.measurements = ReadMeasurements(records.meJournal);
        c.ring = WholeRingOf(records.meJournal);
        c.count = records.meJournal.buffer.RecordCount();
        c.valid = records.meJournal.buffer.IsValid();
    }
    return c;
}

// Archives the copied journal; the records it added, or nullopt when the archive failed.
std::optional<HistoryRecorder::JournalAddition> ArchiveCopy(ServiceHistory& history,
                                                            HistoryJournal journal,
                                                            const std::string& serial,
                                                            const JournalCopy& copy,
                                                            HistoryTime now) {
    HistoryRecorder::JournalAddition addition;
    addition.journal = journal;
    if (journal == HistoryJournal::kEvents) {
        const std::optional<ArchiveOutcome> outcome =
            history.ArchiveEvents(serial, copy.events, copy.ring, now);
        if (!outcome) {
            return std::nullopt;
        }
        // The indexes refer to the vector just handed over, so copy.events must still be in the
        // same order. With five records, newest first, and indexes 0 and 1, the addition holds the
        // two newest.
        for (const std::size_t i : outcome->addedIndexes) {
            addition.events.push_back(copy.events[i]);
        }
    } else {
        const std::optional<ArchiveOutcome> outcome =
            history.ArchiveMeasurements(serial, copy.measurements, copy.ring, now);
        if (!outcome) {
            return std::nullopt;
        }
        for (const std::size_t i : outcome->addedIndexes) {
            addition.measurements.push_back(copy.measurements[i]);
        }
    }
    return addition;
}

}  // namespace

HistoryRecorder::HistoryRecorder(Engine& engine, HistoryWriter& writer,
                                 HistoryRecorderOptions options)
    : engine_(engine), writer_(writer), options_(std::move(options)) {
    // From here on the engine calls this object when an operation starts. The destructor takes the
    // registration back, so the engine must outlive the recorder.
    engine_.SetOperationObserver(this);
}

HistoryRecorder::~HistoryRecorder() {
    engine_.SetOperationObserver(nullptr);
}

// The codes OnNotification has a case for; a new case there needs its code in kCodes as well.
std::span<const std::uint32_t> HistoryRecorder::Codes() {
    return kCodes;
}

// Record times and the as-left deadline both come from here, so a clock given in the options
// governs them together.
HistoryTime HistoryRecorder::Now() const {
    return options_.clock ? options_.clock() : static_cast<HistoryTime>(std::time(nullptr));
}

// Gives nullopt from the moment a journal harvest begins until its job has archived the records,
// and stays so if the job fails. The lock is needed because that job fills the same slot.
std::optional<HistoryRecorder::JournalAddition> HistoryRecorder::LastJournalAddition() {
    std::lock_guard lock(addition_->mutex);
    return addition_->addition;
}

std::string HistoryRecorder::KnownSerial() const {
    return known_ ? known_->serial : std::string();
}

void HistoryRecorder::OnOperationStarting(Operation operation) {
    // An operation whose end the recorder has not seen yet (a page started the next one at
    // once) is harvested now, while its records are still there.
    Harvest();
    // The as-found side of a calibration comes from this copy, so it has to be taken before the
    // write changes the sensor state.
    if (operation == Operation::kWriteSensorValue) {
        beforeStart_ = engine_.CopySensorState();
    }
}

void HistoryRecorder::OnOperationStarted(Operation operation, bool started) {
    // Nothing was begun, so nothing is noted for harvesting; OnOperationStarting has already dealt
    // with the operation before it.
    if (!started) {
        return;
    }
    if (operation == Operation::kWriteSensorValue) {
        // In the calibration loop the write is only queued, and its request lies in
        // queuedCalibration; otherwise it is the operation's own sensorWriteRequest.
        const bool queued = engine_.State() == kEngineCalibrationLoop;
        PendingCalibration pending;
        engine_.WithRecords([&](const EngineRecords& records) {
            pending.request = queued ? records.queuedCalibration : records.sensorWriteRequest;
            pending.channelIndex = records.operationArgument;
            return 0;
        });
        const std::optional<std::string> point = CalibrationPointOf(pending.request.code);
        // Writes whose code is no calibration point leave pending_ as it is, and nothing is
        // recorded for them as a calibration.
        if (point) {
            pending.point = *point;
            pending.before = beforeStart_;
            pending.queued = queued;
            pending.time = Now();
            pending_ = std::move(pending);
        }
        if (queued) {
            return;  // the loop goes on; the calibration's end comes as hook 0
        }
    }
    if (operation == Operation::kReadSensorValue) {
        // Kept from the start of the read, because HarvestSensorRead later decides by this list
        // whether the concentration was among the values asked for.
        sensorReads_ =
            engine_.WithRecords([](const EngineRecords& records) { return records.sensorReads; });
    }
    running_ = operation;
}

void HistoryRecorder::OnNotification(const Notification& notification) {
    switch (notification.code) {
        case kEngineStateChanged:
            OnEngineStateChanged(notification);
            break;
        case kSequenceEnded:
            OnSequenceEnded();
            break;
        case kPointListChanged:
            OnPointListChanged();
            break;
        default:
            break;
    }
}

// lparam is the state entered and wparam is matched with the running operation's own state, so
// falling idle from some other state harvests nothing.
void HistoryRecorder::OnEngineStateChanged(const Notification& notification) {
    if (notification.lparam == kEngineIdle && running_ &&
        static_cast<std::int32_t>(notification.wparam) == OperationRowOf(*running_).engineState) {
        Harvest();
    }
    if (notification.lparam == kEngineLinkClosed) {
        // Harvest comes before known_ is dropped, since it may need the known serial to file the
        // last operation. If that was harvested already, running_ is empty and the call does
        // nothing.
        Harvest();
        known_.reset();
    }
}

// While the queued request still carries a code it has not been sent, and pending_ waits for a
// later sequence end. HarvestCalibration empties pending_, so further ends record nothing twice.
void HistoryRecorder::OnSequenceEnded() {
    // The running cyclic loop sent a queued calibration (the loop may have ended since).
    if (pending_ && pending_->queued && engine_.WithRecords([](const EngineRecords& records) {
            return records.queuedCalibration.code == 0;
        })) {
        HarvestCalibration();
    }
}

void HistoryRecorder::OnPointListChanged() {
    const auto [state, data,
                concentrationAsked] = engine_.WithRecords([](const EngineRecords& records) {
        return std::tuple(records.sensor, records.moduleData, records.loopRequest.concentration);
    });
    // An empty serial means the module has not told it, and one learned earlier for the channel is
    // kept.
    if (!data.serials[0].empty()) {
        moduleSerials_[engine_.WithRecords([](const EngineRecords& records) {
            return records.operationArgument;
        })] = data.serials[0];
    }
    // Without this check a concentration left in the state from before the calibration could be
    // taken for the as-left reading.
    if (concentrationAsked) {
        CompleteAsLeft(state);
    }
}

// Dispatches the finished operation to its harvest method. It can be called from several places
// for the same operation, and operations without a case leave no trace in the history.
void HistoryRecorder::Harvest() {
    if (!running_) {
        return;
    }
    const Operation operation = *running_;
    // Emptied before the work starts, so each operation is harvested once. The reason in skipped_
    // is cleared with it and then speaks of this operation alone.
    running_.reset();
    skipped_.clear();
    switch (operation) {
        case Operation::kReadDeviceParameters:
            HarvestDeviceRead();
            break;
        case Operation::kReadEventJournal:
            HarvestJournal<EventJournalReadState>(HistoryJournal::kEvents);
            break;
        case Operation::kReadMeasurementJournal:
            HarvestJournal<MeJournalReadState>(HistoryJournal::kMeasurements);
            break;
        case Operation::kClearJournals:
            HarvestClear();
            break;
        case Operation::kWriteDeviceParameters:
            HarvestDeviceWrite();
            break;
        case Operation::kReadSensorParameters:
        case Operation::kRereadSensor:
            HarvestSensorRead(true);
            break;
        case Operation::kReadSensorValue:
            HarvestSensorRead(false);
            break;
        case Operation::kWriteSensorValue:
            // A queued calibration is left alone here; OnSequenceEnded harvests it once the loop
            // has sent it.
            if (pending_ && !pending_->queued) {
                HarvestCalibration();
            }
            break;
        case Operation::kLoadFactorySettings:
            HarvestFactory(false);
            break;
        case Operation::kSaveFactorySettings:
            HarvestFactory(true);
            break;
        default:
            break;
    }
}

// Prefers the serial in the state itself and falls back on known_ only for the same link and
// address. With known unit 1, a state with identifier 2 gives an empty text, while one whose
// identifier was not read is taken as the same detector. Callers record nothing on an empty
// result.
std::string HistoryRecorder::SerialFor(const DeviceState& state) {
    if (state.serialNumberValid && !state.serialNumber.empty()) {
        return state.serialNumber;
    }
    // Another address on the link, or another link, is another detector.
    if (known_ && known_->link == engine_.Link() &&
        (!state.identifierValid || state.identifier == known_->unit)) {
        return known_->serial;
    }
    skipped_ = "the detector's serial number is not known on this link";
    LogInfo("service history: nothing recorded, ", skipped_);
    return {};
}

void HistoryRecorder::RememberDetector(const DeviceState& state) {
    if (!state.serialNumberValid || state.serialNumber.empty()) {
        return;
    }
    // A different serial starts from nothing, since the channel records, counts and module serials
    // belong to the previous detector. The same serial keeps them, and a partial read only adds to
    // them.
    if (!known_ || known_->serial != state.serialNumber) {
        known_ = KnownDetector{};
        moduleSerials_.clear();
    }
    known_->serial = state.serialNumber;
    // An identifier that was not read is kept as 0, which a later state with any other identifier
    // does not match in SerialFor.
    known_->unit = static_cast<std::uint8_t>(state.identifierValid ? state.identifier : 0);
    known_->link = engine_.Link();
    for (std::size_t slot = 0; slot < detector::kChannelSlots; ++slot) {
        // Slots this read did not bring keep their earlier record, on which RecordSensorSeen falls
        // back.
        if (state.channelRecordValid[slot]) {
            known_->channels[slot] = state.channelRecords[slot];
            known_->channelValid[slot] = true;
        }
    }
    // The record counts are worked out from the ring indexes so that HarvestClear can tell how
    // many records a clear removed.
    if (state.journalIndexesValid) {
        const auto& i = state.journalIndexes;
        known_->eventRecords =
            JournalRecordCount(i[kEventOldest], i[kEventWrite], i[kEventCapacity]);
        known_->measurementRecords = JournalRecordCount(i[kMeOldest], i[kMeWrite], i[kMeCapacity]);
    }
}

void HistoryRecorder::HarvestDeviceRead() {
    const DeviceState state = engine_.CopyDeviceState();
    // A read cut short still records the detector, but a snapshot is taken only when the link is
    // ready and the common block was read, so a partial one is not stored as the full parameters.
    const bool complete = engine_.LinkState() == kLinkReady && state.commonValid;
    RememberDetector(state);
    const std::string serial = SerialFor(state);
    if (serial.empty()) {
        return;
    }
    HistoryDetector detector = DetectorFromState(state, Now());
    // The state may lack the serial that SerialFor supplied from known_, so it is put in
    // explicitly.
    detector.serial = serial;
    std::optional<std::string> snapshot;
    if (complete) {
        snapshot = SnapshotProfileText(state, options_.secrets);
    }
    // The job captures copies, as the engine's records may have changed by the time it runs.
    writer_.Post([detector, snapshot](ServiceHistory& history) {
        return history.RecordDetector(detector, snapshot);
    });
}

// Empties the last addition, updates the known record count and posts one job that records the
// detector and then archives the journal.
template <typename ReadState>
void HistoryRecorder::HarvestJournal(HistoryJournal journal) {
    const bool events = journal == HistoryJournal::kEvents;
    // The journal's records are copied here, on the window thread: a 12288-record journal is
    // a few hundred kilobytes, which takes far less than a millisecond.
    JournalCopy copy = engine_.WithRecords(
        [events](const EngineRecords& records) { return CopyJournal(records, events); });
    {
        // Done before any early return, so LastJournalAddition does not show the previous
        // journal's records for this read.
        std::lock_guard lock(addition_->mutex);
        addition_->addition.reset();
    }
    RememberDetector(copy.device);
    const std::string serial = SerialFor(copy.device);
    if (serial.empty()) {
        return;
    }
    if (known_ && known_->serial == serial && copy.valid) {
        (events ? known_->eventRecords : known_->measurementRecords) = copy.count;
    }
    // An empty journal that was read whole has a ring and is still archived; only a read with
    // neither records nor ring is dropped.
    if (copy.events.empty() && copy.measurements.empty() && !copy.ring) {
        return;
    }
    HistoryDetector detector = DetectorFromState(copy.device, Now());
    detector.serial = serial;
    const HistoryTime now = Now();
    writer_.Post([slot = addition_, journal, serial, detector, now,
                  copy = std::move(copy)](ServiceHistory& history) {
        // The detector goes in first, and if that fails the journal is not archived. The job uses
        // the slot it captured and not the recorder, and fills it only after the archive
        // succeeded.
        if (!history.RecordDetector(detector)) {
            return false;
        }
        std::optional<JournalAddition> addition = ArchiveCopy(history, journal, serial, copy, now);
        if (!addition) {
            return false;
        }
        std::lock_guard lock(slot->mutex);
        slot->addition = std::move(addition);
        return true;
    });
}

void HistoryRecorder::HarvestClear() {
    const auto [device, choice] = engine_.WithRecords([](const EngineRecords& records) {
        return std::pair(records.device, records.clearJournals);
    });
    const std::string serial = SerialFor(device);
    if (serial.empty()) {
        return;
    }
    JournalClearRecord clear;
    clear.detectorSerial = serial;
    clear.time = Now();
    clear.events = choice.events;
    clear.measurements = choice.measurements;
    // A clear brings no status of its own, so it counts as done when the link is still ready
    // afterwards.
    clear.ok = engine_.LinkState() == kLinkReady;
    // The number cleared is what was known before, so it is taken before the count is set to 0:
    // with 120 known event records, eventsCleared becomes 120 and a second clear gives 0. An
    // unknown count leaves the field at its default, and a clear that failed leaves the known
    // count standing.
    if (known_ && known_->serial == serial) {
        if (choice.events && known_->eventRecords) {
            clear.eventsCleared = *known_->eventRecords;
        }
        if (choice.measurements && known_->measurementRecords) {
            clear.measurementsCleared = *known_->measurementRecords;
        }
        if (clear.ok && choice.events) {
            known_->eventRecords = 0;
        }
        if (clear.ok && choice.measurements) {
            known_->measurementRecords = 0;
        }
    }
    writer_.Post([clear](ServiceHistory& history) { return history.RecordJournalClear(clear); });
}

void HistoryRecorder::HarvestDeviceWrite() {
    const auto [device, request, result] = engine_.WithRecords([](const EngineRecords& records) {
        return std::tuple(records.device, records.deviceWriteRequest, records.writeResult);
    });
    // The write belongs to the detector as it was before it: the serial known for the link
    // comes before the one the write may have just given it.
    const bool knownHere = known_ && known_->link == engine_.Link() &&
                           (!device.identifierValid || device.identifier == known_->unit);
    const std::string serial = knownHere ? known_->serial : SerialFor(device);
    DeviceWriteHistory write;
    write.time = Now();
    write.technician = options_.technician;
    // The clear command has no status of its own: it went as the sequence went.
    const std::int32_t sequenceStatus = engine_.LinkState() == kLinkReady ? kWritten : kWriteFailed;
    for (const DeviceWriteItem& item : RequestedDeviceWriteItems(request)) {
        const std::int32_t status =
            item.resultSlot ? result.status[*item.resultSlot] : sequenceStatus;
        write.items.push_back({item.name, std::string(WriteStatusText(status))});
    }
    const bool serialWritten =
        request.writeSerialNumber && result.status[kItemSerialNumber] == kWritten;
    // Kept whether or not the write succeeded; the item's status tells the outcome.
    if (request.writeSerialNumber) {
        write.serialGiven = request.serialNumber;
    }
    write.clockSet = request.setClock && result.status[kItemClock] == kWritten;
    write.journalsCleared = request.clearJournals;
    // A detector that had no serial number known is recorded under the one it was given.
    write.detectorSerial = !serial.empty() ? serial : serialWritten ? request.serialNumber : "";
    if (write.detectorSerial.empty()) {
        return;
    }
    // SerialFor may have noted a reason for skipping, which no longer holds once the record is
    // filed under the serial just given.
    skipped_.clear();
    // Later operations are filed under the new serial. If A is given the serial B, this write is
    // recorded under A and the next under B; RememberDetector then sees the same detector and
    // keeps its channels.
    if (serialWritten && known_) {
        known_->serial = request.serialNumber;
    }
    writer_.Post([write](ServiceHistory& history) { return history.RecordDeviceWrite(write); });
}

// Empty until a read of this channel has brought the module's serial, and again after another
// detector was remembered.
std::string HistoryRecorder::SensorSerial(std::int32_t channelIndex) const {
    const auto found = moduleSerials_.find(channelIndex);
    return found != moduleSerials_.end() ? found->second : std::string();
}

void HistoryRecorder::RecordSensorSeen(const std::string& serial, std::int32_t channelIndex,
                                       const SensorState& sensor, const DeviceState& device) {
    // Without a valid type there is no telling which sensor was seen, so nothing is posted.
    if (!sensor.sensorType.valid) {
        return;
    }
    HistorySensor seen;
    seen.detectorSerial = serial;
    // The history counts channels from 1: index 0 is recorded as channel 1.
    seen.channel = channelIndex + 1;
    seen.sensorType = sensor.sensorType.text;
    seen.sensorSerial = SensorSerial(channelIndex);
    const std::optional<std::size_t> slot = ChannelSlot(device, channelIndex);
    if (slot) {
        // The channel record of this state comes first, then the one remembered from an earlier
        // read. Without either, or without a slot, substance and range stay empty.
        const bool now = device.channelRecordValid[*slot];
        const bool before = known_ && known_->channelValid[*slot];
        if (now || before) {
            const ChannelRecord& record =
                now ? device.channelRecords[*slot] : known_->channels[*slot];
            seen.substance = ChannelSubstance(record);
            seen.range = ChannelRange(record);
        }
    }
    seen.firstSeen = seen.lastSeen = Now();
    writer_.Post([seen](ServiceHistory& history) { return history.RecordSensor(seen); });
}

// fresh is true for a full sensor read and a reread, false for a read of single values. The latter
// can complete an as-left side but does not record the sensor as seen.
void HistoryRecorder::HarvestSensorRead(bool fresh) {
    const auto [device, sensor, data, channelIndex] =
        engine_.WithRecords([](const EngineRecords& records) {
            return std::tuple(records.device, records.sensor, records.moduleData,
                              records.operationArgument);
        });
    if (!data.serials[0].empty()) {
        moduleSerials_[channelIndex] = data.serials[0];
    }
    // A read that started the sensor state over, or one that read the concentration, brings
    // a concentration of after the calibration.
    if (fresh || ReadsConcentration(sensorReads_)) {
        CompleteAsLeft(sensor);
    }
    if (!fresh) {
        return;
    }
    const std::string serial = SerialFor(device);
    if (!serial.empty()) {
        RecordSensorSeen(serial, channelIndex, sensor, device);
    }
}

// Callers must have checked that pending_ is set. It is moved out and emptied first, so a
// calibration is recorded at most once, even when the serial is unknown and the method returns
// early.
void HistoryRecorder::HarvestCalibration() {
    PendingCalibration pending = std::move(*pending_);
    pending_.reset();
    const auto [device, sensor] = engine_.WithRecords(
        [](const EngineRecords& records) { return std::pair(records.device, records.sensor); });
    const std::string serial = SerialFor(device);
    if (serial.empty()) {
        return;
    }
    CalibrationRecord calibration;
    calibration.detectorSerial = serial;
    calibration.channel = pending.channelIndex + 1;
    // If the state holds no valid type after the write, the one from before it is used.
    calibration.sensorType =
        sensor.sensorType.valid ? sensor.sensorType.text : pending.before.sensorType.text;
    calibration.sensorSerial = SensorSerial(pending.channelIndex);
    calibration.point = pending.point;
    calibration.value = LeadingDouble(pending.request.values[0]);
    calibration.ok = PointAnswered(sensor, pending.point);
    if (!calibration.ok) {
        calibration.failure = "the sensor module did not confirm the calibration";
    }
    calibration.time = pending.time;
    calibration.technician = options_.technician;
    calibration.asFound = CalibrationSide{ValidConcentration(pending.before),
                                          PointValues(pending.before, pending.point)};
    if (calibration.ok) {
        // As left: what the module answered; the point's other values come with a later read.
        std::vector<CalibrationValue> answered;
        for (const CalibrationValue& value : PointValues(sensor, pending.point)) {
            // Keeps the names that begin with the point: C1 keeps C1 and drops V1, which may still
            // be the value from before, while R0 keeps all four resistances.
            if (value.name.rfind(pending.point, 0) == 0) {
                answered.push_back(value);
            }
        }
        calibration.asLeft = CalibrationSide{std::nullopt, std::move(answered)};
    }
    // The record's id is known only once the writer has run the job, so the job and awaiting_
    // share this holder, which the job fills.
    auto id = std::make_shared<std::optional<std::int64_t>>();
    writer_.Post([calibration, id](ServiceHistory& history) {
        *id = history.RecordCalibration(calibration);
        return id->has_value();
    });
    RecordSensorSeen(serial, pending.channelIndex, sensor, device);
    // A new calibration ends the wait of the one before, even if it failed itself; only a
    // confirmed one starts a new wait. The deadline counts from when the write started, not from
    // when it was harvested.
    awaiting_.reset();
    if (calibration.ok) {
        awaiting_ = AwaitingAsLeft{id, pending.point, *calibration.asLeft,
                                   pending.time + kAsLeftWindow.count()};
    }
}

// Called whenever a read or the loop brings a concentration newer than the calibration. The first
// valid one completes the record.
void HistoryRecorder::CompleteAsLeft(const SensorState& state) {
    if (!awaiting_) {
        return;
    }
    // A reading exactly at the deadline still counts. After it the calibration keeps the as-left
    // side it was recorded with.
    if (Now() > awaiting_->deadline) {
        awaiting_.reset();
        return;
    }
    const std::optional<double> concentration = ValidConcentration(state);
    // The wait goes on, so a later reading within the window can still complete the record.
    if (!concentration) {
        return;
    }
    CalibrationSide side = awaiting_->side;
    side.concentration = concentration;
    // The point's values a read brought since (V1 after a C1 calibration) join what it answered.
    for (const CalibrationValue& value : PointValues(state, awaiting_->point)) {
        // Values the module answered at the calibration win over later ones of the same name; only
        // missing names are added.
        if (!side.Find(value.name)) {
            side.values.push_back(value);
        }
    }
    const auto id = awaiting_->id;
    awaiting_.reset();
    writer_.Post([id, side](ServiceHistory& history) {
        // Relies on the calibration's job having run first. If that one failed there is no id and
        // nothing to complete, which counts as success here.
        return !id->has_value() || history.SetCalibrationAsLeft(**id, side);
    });
}

// Saving and loading factory settings are recorded alike and told apart by save. No status is read
// for either, so ok means that the link was still ready at the end.
void HistoryRecorder::HarvestFactory(bool save) {
    const auto [device, sensor, channelIndex] =
        engine_.WithRecords([](const EngineRecords& records) {
            return std::tuple(records.device, records.sensor, records.operationArgument);
        });
    const std::string serial = SerialFor(device);
    if (serial.empty()) {
        return;
    }
    FactoryOperationRecord operation;
    operation.detectorSerial = serial;
    operation.channel = channelIndex + 1;
    operation.sensorType = sensor.sensorType.valid ? sensor.sensorType.text : std::string();
    operation.sensorSerial = SensorSerial(channelIndex);
    operation.save = save;
    operation.ok = engine_.LinkState() == kLinkReady;
    operation.time = Now();
    operation.technician = options_.technician;
    writer_.Post(
        [operation](ServiceHistory& history) { return history.RecordFactoryOperation(operation); });
}

}  // namespace kavrim
