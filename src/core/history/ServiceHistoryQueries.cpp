// SPDX-License-Identifier: GPL-3.0-or-later
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "core/history/HistorySensitivity.h"
#include "core/history/ServiceHistory.h"

// The queries of the service history: what a card, a list and the command line read.

namespace kavrim {
namespace {

// Turns rows of the history database into the records a card, a list or a lookup needs. The row
// readers in the unnamed namespace take columns by position, so each is tied to the column list of
// its SELECT text. The methods of ServiceHistory prepare a statement on the shared connection db_,
// bind the detector's serial or a record id, and step through the rows. Card gathers the results
// of the other methods for one detector, and CalibrationsDue works on the list that Calibrations
// returns. Child rows, such as calibration values and written items, are read in a second pass
// once their parents are in memory.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// The column numbers follow the order of kDetectorColumns, so a column added or moved there must
// be changed here too. A NULL modbus_address or verification_date stays an empty optional, while a
// NULL text column becomes an empty string.
HistoryDetector DetectorFrom(const SqliteStatement& row) {
    HistoryDetector detector;
    detector.serial = row.Text(0);
    detector.devEui = row.Text(1);
    detector.firmware = row.Text(2);
    detector.moduleFirmware = row.Text(3);
    detector.modbusAddress = row.OptionalInteger(4);
    if (const auto date = row.OptionalInteger(5)) {
        detector.verificationDate = static_cast<std::uint32_t>(*date);
    }
    detector.firstSeen = row.Integer(6);
    detector.lastSeen = row.Integer(7);
    return detector;
}

// Ends without a trailing space or a WHERE, so the clauses appended by Detectors and FindDetector
// begin with a space.
constexpr const char* kDetectorColumns =
    "SELECT serial, dev_eui, firmware, module_firmware, modbus_address, verification_date, "
    "first_seen, last_seen FROM detectors";

// The aliases c and d are part of the contract: Calibrations and FindCalibration append conditions
// that name them. The join supplies the serial, because calibrations holds the detector's row id.
constexpr const char* kCalibrationColumns =
    "SELECT c.id, d.serial, c.channel, c.sensor_type, c.sensor_serial, c.point, c.value, c.ok, "
    "c.failure, c.time, c.technician, c.as_found, c.found_concentration, c.as_left, "
    "c.left_concentration FROM calibrations c JOIN detectors d ON d.id = c.detector_id";

// Reads one row in the order of kCalibrationColumns. The measured values of the two sides are not
// in this row; LoadSides has to run afterwards to add them.
CalibrationRecord CalibrationFrom(const SqliteStatement& row) {
    CalibrationRecord c;
    c.id = row.Integer(0);
    c.detectorSerial = row.Text(1);
    c.channel = static_cast<int>(row.Integer(2));
    c.sensorType = row.Text(3);
    c.sensorSerial = row.Text(4);
    c.point = row.Text(5);
    c.value = row.Real(6);
    c.ok = row.Integer(7) != 0;
    c.failure = row.Text(8);
    c.time = row.Integer(9);
    c.technician = row.Text(10);
    // The flag column decides whether the side exists at all, and the concentration next to it may
    // still be NULL. A side created here with an empty value list is what lets LoadSides keep its
    // values; without it they are skipped.
    if (row.Integer(11) != 0) {
        c.asFound = CalibrationSide{row.OptionalReal(12), {}};
    }
    if (row.Integer(13) != 0) {
        c.asLeft = CalibrationSide{row.OptionalReal(14), {}};
    }
    return c;
}

// The parameter first is the index of the position column, so the reader also fits a SELECT that
// puts other columns in front. SQLite integers are signed 64-bit, so a full 32-bit value such as
// 4294967295 is read whole before it is narrowed.
ArchivedEvent EventFrom(const SqliteStatement& row, int first) {
    ArchivedEvent event;
    event.position = static_cast<std::uint32_t>(row.Integer(first));
    event.record.time = static_cast<std::uint32_t>(row.Integer(first + 1));
    event.record.code = static_cast<std::uint32_t>(row.Integer(first + 2));
    event.record.p1 = static_cast<std::uint32_t>(row.Integer(first + 3));
    event.record.p2 = static_cast<std::uint32_t>(row.Integer(first + 4));
    event.archived = row.Integer(first + 5);
    return event;
}

// The order is that of kMeasurementColumns, shifted by first.
ArchivedMeasurement MeasurementFrom(const SqliteStatement& row, int first) {
    ArchivedMeasurement m;
    m.position = static_cast<std::uint32_t>(row.Integer(first));
    m.record.time = static_cast<std::uint32_t>(row.Integer(first + 1));
    // The readings take columns first + 2 to first + 5, and latitude follows at first + 6. That
    // layout holds for four slots: a different kSlots would need new reading columns in
    // kMeasurementColumns and new offsets below.
    for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
        m.record.readings[static_cast<std::size_t>(slot)] =
            static_cast<std::uint32_t>(row.Integer(first + 2 + slot));
    }
    m.record.latitude = static_cast<std::uint32_t>(row.Integer(first + 6));
    m.record.longitude = static_cast<std::uint32_t>(row.Integer(first + 7));
    m.record.flags = static_cast<std::uint32_t>(row.Integer(first + 8));
    m.archived = row.Integer(first + 9);
    return m;
}

constexpr const char* kEventColumns = "position, time, code, p1, p2, archived";
constexpr const char* kMeasurementColumns =
    "position, time, reading1, reading2, reading3, reading4, latitude, longitude, flags, "
    "archived";

}  // namespace

std::vector<HistoryDetector> ServiceHistory::Detectors() {
    std::vector<HistoryDetector> detectors;
    SqliteStatement query(db_, std::string(kDetectorColumns) + " ORDER BY serial");
    while (query.Step()) {
        detectors.push_back(DetectorFrom(query));
    }
    return detectors;
}

// Returns an empty optional when no row is read for the serial. Card relies on this to tell an
// unknown detector from one that has no records yet.
std::optional<HistoryDetector> ServiceHistory::FindDetector(const std::string& serial) {
    SqliteStatement query(db_, std::string(kDetectorColumns) + " WHERE serial = ?");
    query.Bind(1, serial);
    if (query.Step()) {
        return DetectorFrom(query);
    }
    return std::nullopt;
}

// The detector is looked up first, so an unknown serial ends here instead of giving a card of
// empty lists. Each remaining part comes from its own query by the same serial.
std::optional<DetectorCard> ServiceHistory::Card(const std::string& serial) {
    const auto detector = FindDetector(serial);
    if (!detector) {
        return std::nullopt;
    }
    DetectorCard card;
    card.detector = *detector;
    card.lastSnapshot = LastSnapshot(serial);
    card.sensors = Sensors(serial);
    CalibrationQuery query;
    query.detectorSerial = serial;
    card.calibrations = Calibrations(query);
    card.archive = ArchiveCounts(serial);
    card.clears = JournalClears(serial);
    card.writes = DeviceWrites(serial);
    card.factoryOperations = FactoryOperations(serial);
    // Uses the calibrations loaded above rather than calling Sensitivity, which would read them
    // from the database a second time. It must therefore stay after that assignment.
    card.sensitivity = SensitivityOver(card.calibrations);
    return card;
}

// Newest first. The id settles the order of snapshots with equal times, so the list comes out the
// same on each call.
std::vector<ParameterSnapshot> ServiceHistory::Snapshots(const std::string& serial) {
    std::vector<ParameterSnapshot> snapshots;
    SqliteStatement query(db_,
                          "SELECT s.id, s.time, s.profile FROM snapshots s JOIN detectors d ON "
                          "d.id = s.detector_id WHERE d.serial = ? ORDER BY s.time DESC, s.id "
                          "DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        snapshots.push_back({query.Integer(0), serial, query.Integer(1), query.Text(2)});
    }
    return snapshots;
}

// Keeps the same ordering as Snapshots, ties included, so its result is the first element of that
// list. Change the two ORDER BY clauses together.
std::optional<ParameterSnapshot> ServiceHistory::LastSnapshot(const std::string& serial) {
    SqliteStatement query(db_,
                          "SELECT s.id, s.time, s.profile FROM snapshots s JOIN detectors d ON "
                          "d.id = s.detector_id WHERE d.serial = ? ORDER BY s.time DESC, s.id "
                          "DESC LIMIT 1");
    query.Bind(1, serial);
    if (query.Step()) {
        return ParameterSnapshot{query.Integer(0), serial, query.Integer(1), query.Text(2)};
    }
    return std::nullopt;
}

// Sensors are grouped by channel, and within a channel the one seen earliest comes first. When a
// channel has held two sensors, both are returned, with the later one after the earlier.
std::vector<HistorySensor> ServiceHistory::Sensors(const std::string& serial) {
    std::vector<HistorySensor> sensors;
    SqliteStatement query(db_,
                          "SELECT s.channel, s.sensor_type, s.sensor_serial, s.substance, "
                          "s.range, s.first_seen, s.last_seen FROM sensors s JOIN detectors d ON "
                          "d.id = s.detector_id WHERE d.serial = ? ORDER BY s.channel, "
                          "s.first_seen, s.id");
    query.Bind(1, serial);
    while (query.Step()) {
        HistorySensor sensor;
        sensor.detectorSerial = serial;
        sensor.channel = static_cast<int>(query.Integer(0));
        sensor.sensorType = query.Text(1);
        sensor.sensorSerial = query.Text(2);
        sensor.substance = query.Text(3);
        sensor.range = query.Text(4);
        sensor.firstSeen = query.Integer(5);
        sensor.lastSeen = query.Integer(6);
        sensors.push_back(std::move(sensor));
    }
    return sensors;
}

// Fills the sides that CalibrationFrom created, so it needs a record that already has its id and
// its side flags read. Values are appended, which means that a second call on the same record
// would double them.
void ServiceHistory::LoadSides(CalibrationRecord& calibration) {
    SqliteStatement query(db_,
                          "SELECT side, name, value FROM calibration_values WHERE "
                          "calibration_id = ? ORDER BY rowid");
    query.Bind(1, calibration.id);
    while (query.Step()) {
        // The text "found" selects the as-found side, and any other text goes to the as-left side.
        std::optional<CalibrationSide>& side =
            query.Text(0) == "found" ? calibration.asFound : calibration.asLeft;
        // A value whose side is absent from the calibration row is dropped; the flags in
        // calibrations have the last word.
        if (side) {
            side->values.push_back({query.Text(1), query.Real(2)});
        }
    }
}

// One fixed SQL text serves each combination of filters: a filter that is not set makes its own
// condition true. The numbered parameters let one bound value serve both the test and the
// comparison. The lower time bound is included and the upper one is not, so with from 100 and to
// 200 a calibration at 100 is returned and one at 200 is not, and adjoining periods never share a
// record.
std::vector<CalibrationRecord> ServiceHistory::Calibrations(const CalibrationQuery& query) {
    std::string sql = std::string(kCalibrationColumns) +
                      " WHERE (?1 = '' OR d.serial = ?1) AND (?2 IS NULL OR c.time >= ?2) AND "
                      "(?3 IS NULL OR c.time < ?3) AND (?4 IS NULL OR c.channel = ?4) "
                      "ORDER BY c.time DESC, c.id DESC";
    SqliteStatement statement(db_, sql);
    // The channel is an int, so it is widened to an optional 64-bit integer; an unset channel is
    // passed on as an empty optional, matching the IS NULL test in the SQL.
    statement.Bind(1, query.detectorSerial)
        .Bind(2, query.from)
        .Bind(3, query.to)
        .Bind(4, query.channel ? std::optional<std::int64_t>(*query.channel) : std::nullopt);
    std::vector<CalibrationRecord> calibrations;
    while (statement.Step()) {
        calibrations.push_back(CalibrationFrom(statement));
    }
    // Runs one more query for each calibration, after the main statement has been read to its end.
    for (CalibrationRecord& calibration : calibrations) {
        LoadSides(calibration);
    }
    return calibrations;
}

// Builds the record in the same two steps as Calibrations, the row first and then its sides, so
// both give the same content for the same id.
std::optional<CalibrationRecord> ServiceHistory::FindCalibration(std::int64_t id) {
    SqliteStatement statement(db_, std::string(kCalibrationColumns) + " WHERE c.id = ?");
    statement.Bind(1, id);
    if (!statement.Step()) {
        return std::nullopt;
    }
    CalibrationRecord calibration = CalibrationFrom(statement);
    LoadSides(calibration);
    return calibration;
}

// Lists sensors whose next calibration is overdue or falls within withinDays, earliest due first.
// A sensor without a good calibration in the history has no entry, because there is no date to
// count from.
std::vector<CalibrationDue> ServiceHistory::CalibrationsDue(HistoryTime now, int intervalDays,
                                                            int withinDays) {
    // The last good calibration of each sensor (detector, channel, type, serial).
    std::map<std::tuple<std::string, int, std::string, std::string>, CalibrationRecord> last;
    for (CalibrationRecord& calibration : Calibrations()) {
        // A failed calibration does not restart the interval, so an older good one still counts
        // for that sensor.
        if (!calibration.ok) {
            continue;
        }
        // The key copies its strings, so the record can be moved into the map afterwards. Type and
        // serial are part of it, so a replaced sensor on the same channel is counted separately
        // from its successor.
        const auto key = std::make_tuple(calibration.detectorSerial, calibration.channel,
                                         calibration.sensorType, calibration.sensorSerial);
        // Newest first: the first one seen of a sensor is its last.
        last.try_emplace(key, std::move(calibration));
    }
    // With an interval of 365 days and a warning of 30, the limit lies 335 days back. A sensor
    // calibrated 340 days ago is listed with a due time 25 days ahead, one calibrated 400 days ago
    // is listed as 35 days overdue, and one at exactly 335 days is left out. The 64-bit
    // kSecondsPerDay makes the multiplication 64-bit as well.
    const HistoryTime limit = now - (intervalDays - withinDays) * kSecondsPerDay;
    std::vector<CalibrationDue> due;
    for (auto& [key, calibration] : last) {
        if (calibration.time >= limit) {
            continue;
        }
        CalibrationDue entry;
        entry.detectorSerial = calibration.detectorSerial;
        entry.channel = calibration.channel;
        entry.sensorType = calibration.sensorType;
        entry.sensorSerial = calibration.sensorSerial;
        entry.due = calibration.time + intervalDays * kSecondsPerDay;
        // The move comes last because the fields above are copied out of the same record.
        entry.last = std::move(calibration);
        due.push_back(std::move(entry));
    }
    // Stable sorting keeps sensors with equal due times in map order: detector serial, channel,
    // sensor type, sensor serial.
    std::stable_sort(due.begin(), due.end(), [](const CalibrationDue& a, const CalibrationDue& b) {
        return a.due < b.due;
    });
    return due;
}

// Sorted by row id rather than by the event's own time, so the highest id comes first whatever the
// device clock said. For an unknown serial the inner SELECT yields NULL, which equals no
// detector_id, and the list is empty.
std::vector<ArchivedEvent> ServiceHistory::ArchivedEvents(const std::string& serial) {
    std::vector<ArchivedEvent> events;
    SqliteStatement query(db_, std::string("SELECT ") + kEventColumns +
                                   " FROM event_records WHERE detector_id = (SELECT id FROM "
                                   "detectors WHERE serial = ?) ORDER BY id DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        events.push_back(EventFrom(query, 0));
    }
    return events;
}

// Follows the same order and the same rule for an unknown serial as ArchivedEvents.
std::vector<ArchivedMeasurement> ServiceHistory::ArchivedMeasurements(const std::string& serial) {
    std::vector<ArchivedMeasurement> measurements;
    SqliteStatement query(db_, std::string("SELECT ") + kMeasurementColumns +
                                   " FROM measurement_records WHERE detector_id = (SELECT id "
                                   "FROM detectors WHERE serial = ?) ORDER BY id DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        measurements.push_back(MeasurementFrom(query, 0));
    }
    return measurements;
}

// Each count is its own subquery because joining both tables would multiply them: 3 events and 2
// measurements would give 6 joined rows. An unknown serial gives no row and leaves the counts as
// JournalArchiveCounts initialises them.
JournalArchiveCounts ServiceHistory::ArchiveCounts(const std::string& serial) {
    JournalArchiveCounts counts;
    SqliteStatement query(db_,
                          "SELECT (SELECT count(*) FROM event_records WHERE detector_id = d.id), "
                          "(SELECT count(*) FROM measurement_records WHERE detector_id = d.id) "
                          "FROM detectors d WHERE d.serial = ?");
    query.Bind(1, serial);
    if (query.Step()) {
        counts.events = query.Integer(0);
        counts.measurements = query.Integer(1);
    }
    return counts;
}

// Has three outcomes: no ring row for the journal gives an empty optional, a ring without a newest
// record gives the ring numbers alone, and otherwise the newest record is added. At most one of
// newestEvent and newestMeasurement is filled, according to the journal asked for.
std::optional<JournalTail> ServiceHistory::Tail(const std::string& serial, HistoryJournal journal) {
    const bool events = journal == HistoryJournal::kEvents;
    SqliteStatement ring(db_,
                         "SELECT r.oldest, r.write_position, r.capacity, r.newest_id FROM "
                         "journal_rings r JOIN detectors d ON d.id = r.detector_id WHERE "
                         "d.serial = ? AND r.journal = ?");
    // These words are compared with the stored journal column, so they must stay equal to what is
    // written there.
    ring.Bind(1, serial).Bind(2, std::string_view(events ? "events" : "measurements"));
    if (!ring.Step()) {
        return std::nullopt;
    }
    JournalTail tail;
    tail.ring = {static_cast<std::uint32_t>(ring.Integer(0)),
                 static_cast<std::uint32_t>(ring.Integer(1)),
                 static_cast<std::uint32_t>(ring.Integer(2))};
    const std::optional<std::int64_t> newestId = ring.OptionalInteger(3);
    if (!newestId) {
        return tail;
    }
    // The table and the column list are switched by the same flag as the reader below; the three
    // choices must agree, or columns would be read as the wrong fields.
    SqliteStatement newest(
        db_, std::string("SELECT ") + (events ? kEventColumns : kMeasurementColumns) + " FROM " +
                 (events ? "event_records" : "measurement_records") + " WHERE id = ?");
    newest.Bind(1, *newestId);
    if (newest.Step()) {
        if (events) {
            tail.newestEvent = EventFrom(newest, 0);
        } else {
            tail.newestMeasurement = MeasurementFrom(newest, 0);
        }
    }
    return tail;
}

// Newest first, with the id breaking ties.
std::vector<JournalClearRecord> ServiceHistory::JournalClears(const std::string& serial) {
    std::vector<JournalClearRecord> clears;
    SqliteStatement query(db_,
                          "SELECT c.id, c.time, c.events, c.measurements, c.events_cleared, "
                          "c.measurements_cleared, c.ok FROM journal_clears c JOIN detectors d "
                          "ON d.id = c.detector_id WHERE d.serial = ? ORDER BY c.time DESC, "
                          "c.id DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        JournalClearRecord clear;
        clear.id = query.Integer(0);
        clear.detectorSerial = serial;
        clear.time = query.Integer(1);
        clear.events = query.Integer(2) != 0;
        clear.measurements = query.Integer(3) != 0;
        // The two cleared columns may be NULL, and the optional keeps that apart from a stored 0.
        clear.eventsCleared = query.OptionalInteger(4);
        clear.measurementsCleared = query.OptionalInteger(5);
        clear.ok = query.Integer(6) != 0;
        clears.push_back(std::move(clear));
    }
    return clears;
}

// Works in two passes: the writes are collected first, newest first, and then each gets its items
// in item_order.
std::vector<DeviceWriteHistory> ServiceHistory::DeviceWrites(const std::string& serial) {
    std::vector<DeviceWriteHistory> writes;
    SqliteStatement query(db_,
                          "SELECT w.id, w.time, w.serial_given, w.clock_set, w.journals_cleared, "
                          "w.technician FROM device_writes w JOIN detectors d ON d.id = "
                          "w.detector_id WHERE d.serial = ? ORDER BY w.time DESC, w.id DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        DeviceWriteHistory write;
        write.id = query.Integer(0);
        write.detectorSerial = serial;
        write.time = query.Integer(1);
        write.serialGiven = query.Text(2);
        write.clockSet = query.Integer(3) != 0;
        write.journalsCleared = query.Integer(4) != 0;
        write.technician = query.Text(5);
        writes.push_back(std::move(write));
    }
    SqliteStatement items(db_,
                          "SELECT name, outcome FROM device_write_items WHERE write_id = ? "
                          "ORDER BY item_order");
    for (DeviceWriteHistory& write : writes) {
        // The items statement is prepared once and reused. It has to be reset before the next id
        // is bound, since SQLite refuses to bind to a statement that is still being stepped.
        items.Reset();
        items.Bind(1, write.id);
        while (items.Step()) {
            write.items.push_back({items.Text(0), items.Text(1)});
        }
    }
    return writes;
}

// Successful and failed operations are both returned, newest first; ok tells them apart.
std::vector<FactoryOperationRecord> ServiceHistory::FactoryOperations(const std::string& serial) {
    std::vector<FactoryOperationRecord> operations;
    SqliteStatement query(db_,
                          "SELECT f.id, f.channel, f.sensor_type, f.sensor_serial, f.save, f.ok, "
                          "f.time, f.technician FROM factory_operations f JOIN detectors d ON "
                          "d.id = f.detector_id WHERE d.serial = ? ORDER BY f.time DESC, f.id "
                          "DESC");
    query.Bind(1, serial);
    while (query.Step()) {
        FactoryOperationRecord operation;
        operation.id = query.Integer(0);
        operation.detectorSerial = serial;
        operation.channel = static_cast<int>(query.Integer(1));
        operation.sensorType = query.Text(2);
        operation.sensorSerial = query.Text(3);
        operation.save = query.Integer(4) != 0;
        operation.ok = query.Integer(5) != 0;
        operation.time = query.Integer(6);
        operation.technician = query.Text(7);
        operations.push_back(std::move(operation));
    }
    return operations;
}

// Gives the same result as the sensitivity part of Card without loading the rest. The calibrations
// passed on include failed ones and arrive newest first.
std::vector<SensorSensitivity> ServiceHistory::Sensitivity(const std::string& serial) {
    CalibrationQuery query;
    query.detectorSerial = serial;
    return SensitivityOver(Calibrations(query));
}

}  // namespace kavrim
