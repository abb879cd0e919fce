// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/modbus/JournalRecordImages.h"

namespace kavrim {

// The records of the service history: what the store keeps and what its queries return. Plain
// values; times are seconds since 1970-01-01 UTC.
using HistoryTime = std::int64_t;

// A detector as the tool has seen it, keyed by its serial number.
struct HistoryDetector {
    std::string serial;
    std::string devEui;  // empty when the detector has none or it was never read
    std::string firmware;
    std::string moduleFirmware;
    std::optional<std::int64_t> modbusAddress;
    // As the detector holds it: the start of the date, counted as if in UTC.
    std::optional<std::uint32_t> verificationDate;
    HistoryTime firstSeen = 0;
    HistoryTime lastSeen = 0;

    friend bool operator==(const HistoryDetector&, const HistoryDetector&) = default;
};

// All parameters of one successful device read, in the profile form the device page saves.
struct ParameterSnapshot {
    std::int64_t id = 0;
    std::string detectorSerial;
    HistoryTime time = 0;
    std::string profile;  // the profile file's text
};

// A sensor module as seen in a channel of a detector.
struct HistorySensor {
    std::string detectorSerial;
    int channel = 0;  // 1..7, as the user names it
    std::string sensorType;
    std::string sensorSerial;  // empty when the module reports none
    std::string substance;
    std::string range;
    HistoryTime firstSeen = 0;
    HistoryTime lastSeen = 0;

    friend bool operator==(const HistorySensor&, const HistorySensor&) = default;
};

// One calibration value of a point, by its parameter name ("V1", "C1", "S2", "R0", "BB", ...).
struct CalibrationValue {
    std::string name;
    double value = 0;

    friend bool operator==(const CalibrationValue&, const CalibrationValue&) = default;
};

// One side of a calibration: the sensor's concentration and the point's values. Before the
// command (as found) what the tool held; after it (as left) what the module answered and the
// first valid concentration that came after it.
struct CalibrationSide {
    std::optional<double> concentration;
    std::vector<CalibrationValue> values;

    bool Empty() const { return !concentration && values.empty(); }
    std::optional<double> Find(const std::string& name) const;

    friend bool operator==(const CalibrationSide&, const CalibrationSide&) = default;
};

// The points a calibration command sets.
inline constexpr const char* kCalibrationPoints[] = {"C1", "C2", "S1", "S2",
                                                     "V1", "V2", "R0", "BB"};

// One calibration command sent to a sensor module (page, panel or command line).
struct CalibrationRecord {
    std::int64_t id = 0;  // given by the store
    std::string detectorSerial;
    int channel = 0;  // 1..7
    std::string sensorType;
    std::string sensorSerial;
    std::string point;    // one of kCalibrationPoints
    double value = 0;     // the reference gas concentration or signal sent
    bool ok = false;      // the module's answer was ok
    std::string failure;  // why not, when not ok
    HistoryTime time = 0;
    std::string technician;
    std::optional<CalibrationSide> asFound;
    std::optional<CalibrationSide> asLeft;
};

enum class HistoryJournal { kEvents, kMeasurements };

// A journal record with the ring position it was read from.
struct ArchivedEvent {
    std::uint32_t position = 0;
    ModbusJournalRecord record;
    HistoryTime archived = 0;  // when the tool first read it

    friend bool operator==(const ArchivedEvent&, const ArchivedEvent&) = default;
};

struct ArchivedMeasurement {
    std::uint32_t position = 0;
    ModbusMeJournalRecord record;
    HistoryTime archived = 0;

    friend bool operator==(const ArchivedMeasurement&, const ArchivedMeasurement&) = default;
};

// A journal ring as the index block described it at a read that the archive holds whole.
struct JournalRing {
    std::uint32_t oldest = 0;
    std::uint32_t write = 0;
    std::uint32_t capacity = 0;

    friend bool operator==(const JournalRing&, const JournalRing&) = default;
};

// What one archiving did: records new to the archive and records it held already.
struct ArchiveOutcome {
    std::size_t added = 0;
    std::size_t held = 0;
    // Which of the given records were new to the archive: their indexes, in the given order.
    std::vector<std::size_t> addedIndexes;
};

// Where a detector's archive of one journal ends: the ring of the last whole read and the
// newest record of that read (the record before the write position), by which a later read
// sees whether the ring still continues it.
struct JournalTail {
    JournalRing ring;
    std::optional<ArchivedEvent> newestEvent;              // event journal
    std::optional<ArchivedMeasurement> newestMeasurement;  // measurement journal
};

struct JournalArchiveCounts {
    std::int64_t events = 0;
    std::int64_t measurements = 0;
};

// A clear of a detector's journals and how many records each journal held before it.
struct JournalClearRecord {
    std::int64_t id = 0;
    std::string detectorSerial;
    HistoryTime time = 0;
    bool events = false;
    bool measurements = false;
    std::optional<std::int64_t> eventsCleared;
    std::optional<std::int64_t> measurementsCleared;
    bool ok = false;
};

// One item of a device write and its outcome.
struct WrittenItem {
    std::string name;
    std::string outcome;  // "written", "failed", "not attempted"

    friend bool operator==(const WrittenItem&, const WrittenItem&) = default;
};

// A device write: the groups written and each item's outcome.
struct DeviceWriteHistory {
    std::int64_t id = 0;
    std::string detectorSerial;
    HistoryTime time = 0;
    std::vector<WrittenItem> items;
    std::string serialGiven;  // the serial number written, empty when none was
    bool clockSet = false;
    bool journalsCleared = false;
    std::string technician;
};

// A factory load or save of a sensor module.
struct FactoryOperationRecord {
    std::int64_t id = 0;
    std::string detectorSerial;
    int channel = 0;
    std::string sensorType;
    std::string sensorSerial;
    bool save = false;  // false: load
    bool ok = false;
    HistoryTime time = 0;
    std::string technician;
};

// A sensor's sensitivity (C2 - C1) / (V2 - V1) after one of its calibrations, with the change
// since the first calibration at which it was known.
struct SensitivityPoint {
    std::int64_t calibrationId = 0;
    HistoryTime time = 0;
    double sensitivity = 0;
    double change = 0;  // sensitivity minus the first one
};

struct SensorSensitivity {
    int channel = 0;
    std::string sensorType;
    std::string sensorSerial;
    std::vector<SensitivityPoint> points;  // oldest first
};

// A sensor whose last good calibration is older than the interval allows (see CalibrationsDue).
struct CalibrationDue {
    std::string detectorSerial;
    int channel = 0;
    std::string sensorType;
    std::string sensorSerial;
    CalibrationRecord last;
    HistoryTime due = 0;  // the last calibration plus the interval
};

// Which calibrations a query returns; every field left empty matches all.
struct CalibrationQuery {
    std::string detectorSerial;
    std::optional<HistoryTime> from;  // time >= from
    std::optional<HistoryTime> to;    // time < to
    std::optional<int> channel;
};

// Everything the history holds on one detector: what a card shows.
struct DetectorCard {
    HistoryDetector detector;
    std::optional<ParameterSnapshot> lastSnapshot;
    std::vector<HistorySensor> sensors;           // by channel, then first seen
    std::vector<CalibrationRecord> calibrations;  // newest first
    JournalArchiveCounts archive;
    std::vector<JournalClearRecord> clears;                 // newest first
    std::vector<DeviceWriteHistory> writes;                 // newest first
    std::vector<FactoryOperationRecord> factoryOperations;  // newest first
    std::vector<SensorSensitivity> sensitivity;
};

}  // namespace kavrim
