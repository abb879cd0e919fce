// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/ServiceHistory.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "core/base/UserFolders.h"
#include "core/history/HistorySchema.h"

namespace kavrim {
namespace {

namespace fs = std::filesystem;

// Opens the SQLite history file and writes recordings into it. Open makes the folder and file if
// needed, sets the busy timeout, prepares the schema and only then sets the journal mode. The
// Record and Archive methods and SetCalibrationAsLeft each run a lambda inside InTransaction;
// nearly all begin by turning the serial into a row id with DetectorId, and a false from any step
// rolls the whole recording back. lastError_ and lastWasBusy_ are cleared at the start of each
// transaction and describe its failure. The two names returned here are stored in journal_rings
// and used to find its rows, so they must stay as they are.
const char* JournalName(HistoryJournal journal) {
    return journal == HistoryJournal::kEvents ? "events" : "measurements";
}

// The folder with mode 0700 when it has to be made (an existing one is the user's to keep).
bool MakeFolder(const fs::path& folder, std::string& error) {
    // A bare file name has an empty parent path: the current folder is used and nothing needs
    // making.
    if (folder.empty() || fs::is_directory(folder)) {
        return true;
    }
    std::error_code ec;
    // Folders further up get the default mode; only the last one is made with 0700. An error here
    // is not looked at, because the mkdir below then fails and gives the reason.
    if (!folder.parent_path().empty()) {
        fs::create_directories(folder.parent_path(), ec);
    }
    // EEXIST passes because another process may make the folder after the check above. If the name
    // belongs to a plain file instead, MakeFile fails next.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// A new file with mode 0600, so that SQLite never makes it with the process's umask.
bool MakeFile(const fs::path& file, std::string& error) {
    // O_EXCL makes the call create the file or fail, so a file that another process has just made
    // is left alone and counts as success. The new file is empty, which SQLite takes for a new
    // database.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            return true;
        }
        error = "cannot make " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

}  // namespace

fs::path ServiceHistory::DefaultPath() {
    return UserDataFolder() / "Kavrim" / "history.sqlite";
}

std::unique_ptr<ServiceHistory> ServiceHistory::Open(const fs::path& file, std::string& error,
                                                     bool create) {
    const bool exists = fs::exists(file);
    if (!exists && !create) {
        error = "no service history at " + file.string();
        return nullptr;
    }
    if (!exists && (!MakeFolder(file.parent_path(), error) || !MakeFile(file, error))) {
        return nullptr;
    }
    // Looks at the path again, as it may have existed before as a folder or a device, which
    // MakeFile never saw.
    if (fs::exists(file) && !fs::is_regular_file(file)) {
        error = file.string() + " is not a file";
        return nullptr;
    }
    SqliteConnection db;
    std::string reason;
    if (!db.Open(file.string(), false, reason)) {
        error = "cannot open the service history " + file.string() + ": " + reason;
        return nullptr;
    }
    // Set before the schema is prepared, so that this step too waits for a lock held by another
    // program.
    sqlite3_busy_timeout(db.Handle(), static_cast<int>(kDefaultBusyTimeout.count()));
    if (!PrepareHistorySchema(db, kApplicationId, reason)) {
        error = file.string() + ": " + reason;
        return nullptr;
    }
    // WAL: readers beside the writer, and a killed writer leaves every earlier commit intact.
    if (!db.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                    "PRAGMA foreign_keys = ON",
                    reason)) {
        error = file.string() + ": " + reason;
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<ServiceHistory>(new ServiceHistory(file, std::move(db)));
}

ServiceHistory::ServiceHistory(fs::path file, SqliteConnection db)
    : file_(std::move(file)), db_(std::move(db)) {}

ServiceHistory::~ServiceHistory() = default;

void ServiceHistory::SetBusyTimeout(std::chrono::milliseconds timeout) {
    sqlite3_busy_timeout(db_.Handle(), static_cast<int>(timeout.count()));
}

// Takes its text from the connection's last error, so it has to be called before another
// statement, such as ROLLBACK, can replace that error. For a locked file the text from SQLite
// gives way to a plainer one. The result is always false, so that a caller can return it directly.
bool ServiceHistory::Fail(const std::string& what) {
    lastWasBusy_ = db_.LastErrorWasBusy();
    lastError_ = what + ": " + db_.LastError();
    if (lastWasBusy_) {
        lastError_ = what + ": the service history is locked by another program";
    }
    return false;
}

// Runs `record` between BEGIN and COMMIT and rolls back when it returns false. Calls must not be
// nested, since SQLite refuses a BEGIN inside a transaction; helpers such as DetectorId and
// StoreSideValues therefore open none and count on their caller's.
template <typename Record>
bool ServiceHistory::InTransaction(Record record) {
    lastError_.clear();
    lastWasBusy_ = false;
    std::string reason;
    // IMMEDIATE takes the write lock at once, so a busy file fails here, before any work.
    if (!db_.Execute("BEGIN IMMEDIATE", reason)) {
        return Fail("cannot start a recording");
    }
    if (!record()) {
        // A step that failed for a reason of its own, such as an unknown serial, has already set
        // lastError_, and that text is kept. Otherwise the reason is the database's.
        if (lastError_.empty()) {
            Fail("recording failed");
        }
        db_.Execute("ROLLBACK", reason);
        return false;
    }
    // A COMMIT that fails on a lock leaves the transaction open; without the ROLLBACK the next
    // recording could not begin.
    if (!db_.Execute("COMMIT", reason)) {
        Fail("cannot finish a recording");
        db_.Execute("ROLLBACK", reason);
        return false;
    }
    return true;
}

std::optional<std::int64_t> ServiceHistory::ExistingDetectorId(const std::string& serial) {
    SqliteStatement find(db_, "SELECT id FROM detectors WHERE serial = ?");
    find.Bind(1, serial);
    if (find.Step()) {
        return find.Integer(0);
    }
    return std::nullopt;
}

std::optional<std::int64_t> ServiceHistory::DetectorId(const std::string& serial,
                                                       HistoryTime time) {
    // Detectors are known by their serial number; a detector without one is not recorded.
    if (serial.empty()) {
        lastError_ = "the detector's serial number is not known";
        return std::nullopt;
    }
    // A known detector's row is returned untouched, so recordings other than RecordDetector do not
    // move its last_seen. Looking first and inserting after cannot race with another program,
    // because the caller's transaction already holds the write lock.
    if (const auto id = ExistingDetectorId(serial)) {
        return id;
    }
    SqliteStatement insert(db_,
                           "INSERT INTO detectors(serial, first_seen, last_seen) VALUES(?, ?, ?)");
    insert.Bind(1, serial).Bind(2, time).Bind(3, time);
    if (!insert.Run()) {
        return std::nullopt;
    }
    return db_.LastInsertId();
}

bool ServiceHistory::RecordDetector(const HistoryDetector& detector,
                                    const std::optional<std::string>& snapshotProfile) {
    return InTransaction([&] {
        // A new detector gets a bare row here and the UPDATE below fills it in, so new and known
        // detectors take the same path.
        const auto id = DetectorId(detector.serial, detector.lastSeen);
        if (!id) {
            return false;
        }
        // Empty texts and missing values leave what is stored.
        SqliteStatement update(
            db_,
            "UPDATE detectors SET "
            "dev_eui = coalesce(nullif(?1, ''), dev_eui), "
            "firmware = coalesce(nullif(?2, ''), firmware), "
            "module_firmware = coalesce(nullif(?3, ''), module_firmware), "
            "modbus_address = coalesce(?4, modbus_address), "
            "verification_date = coalesce(?5, verification_date), "
            "first_seen = min(first_seen, ?6), last_seen = max(last_seen, ?7) WHERE id = ?8");
        // Times only widen the stored span: with 100 to 200 stored, a detector seen at 150 changes
        // nothing, and one seen at 250 makes it 100 to 250. A firstSeen of 0 means not given and
        // is replaced by lastSeen, as min() would otherwise store the 0.
        update.Bind(1, detector.devEui)
            .Bind(2, detector.firmware)
            .Bind(3, detector.moduleFirmware)
            .Bind(4, detector.modbusAddress)
            .Bind(5, detector.verificationDate
                         ? std::optional<std::int64_t>(*detector.verificationDate)
                         : std::nullopt)
            .Bind(6, detector.firstSeen != 0 ? detector.firstSeen : detector.lastSeen)
            .Bind(7, detector.lastSeen)
            .Bind(8, *id);
        if (!update.Run()) {
            return false;
        }
        if (!snapshotProfile) {
            return true;
        }
        // Belongs to the same transaction as the update: if the snapshot cannot be stored, the
        // identity changes are undone too.
        SqliteStatement snapshot(
            db_, "INSERT INTO snapshots(detector_id, time, profile) VALUES(?, ?, ?)");
        snapshot.Bind(1, *id).Bind(2, detector.lastSeen).Bind(3, *snapshotProfile);
        return snapshot.Run();
    });
}

bool ServiceHistory::RecordSensor(const HistorySensor& sensor) {
    return InTransaction([&] {
        const auto id = DetectorId(sensor.detectorSerial, sensor.lastSeen);
        if (!id) {
            return false;
        }
        // A row stands for one module in one channel of one detector. Another serial or type in
        // the same channel gets a row of its own, and the earlier module's row stays as history.
        // An empty substance or range leaves the stored text.
        SqliteStatement upsert(
            db_,
            "INSERT INTO sensors(detector_id, channel, sensor_type, sensor_serial, substance, "
            "range, first_seen, last_seen) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) "
            "ON CONFLICT(detector_id, channel, sensor_type, sensor_serial) DO UPDATE SET "
            "substance = coalesce(nullif(excluded.substance, ''), substance), "
            "range = coalesce(nullif(excluded.range, ''), range), "
            "first_seen = min(first_seen, excluded.first_seen), "
            "last_seen = max(last_seen, excluded.last_seen)");
        // As for detectors, a firstSeen of 0 is replaced by lastSeen so that it cannot pull
        // first_seen down to 0.
        upsert.Bind(1, *id)
            .Bind(2, std::int64_t{sensor.channel})
            .Bind(3, sensor.sensorType)
            .Bind(4, sensor.sensorSerial)
            .Bind(5, sensor.substance)
            .Bind(6, sensor.range)
            .Bind(7, sensor.firstSeen != 0 ? sensor.firstSeen : sensor.lastSeen)
            .Bind(8, sensor.lastSeen);
        return upsert.Run();
    });
}

bool ServiceHistory::StoreRing(std::int64_t detectorId, HistoryJournal journal,
                               const JournalRing& ring, std::optional<std::int64_t> newestId,
                               HistoryTime now) {
    // Saves the ring's index block with the row id of its newest record, replacing the ring stored
    // before. The id is null when the ring is empty or its newest record was not among those
    // archived.
    SqliteStatement store(db_,
                          "INSERT OR REPLACE INTO journal_rings(detector_id, journal, oldest, "
                          "write_position, capacity, newest_id, time) VALUES(?, ?, ?, ?, ?, ?, ?)");
    store.Bind(1, detectorId)
        .Bind(2, std::string_view(JournalName(journal)))
        .Bind(3, std::int64_t{ring.oldest})
        .Bind(4, std::int64_t{ring.write})
        .Bind(5, std::int64_t{ring.capacity})
        .Bind(6, newestId)
        .Bind(7, now);
    return store.Run();
}

namespace {

// The ring position of a ring's newest record; nullopt for an empty ring.
std::optional<std::uint32_t> NewestPosition(const JournalRing& ring) {
    // Equal positions mean an empty ring. The capacity is tested here as well because it is the
    // divisor below.
    if (ring.capacity == 0 || ring.oldest == ring.write) {
        return std::nullopt;
    }
    // `write` is where the next record will go, so the newest sits one before it, wrapping at the
    // start. With a capacity of 100, write = 5 gives 104 % 100 = 4 and write = 0 gives 99. Adding
    // the capacity first keeps the unsigned value from going below zero.
    return (ring.write + ring.capacity - 1) % ring.capacity;
}

// Binds the detector id and a record's fields from parameter 1 on; the last parameter bound.
int BindRecord(SqliteStatement& statement, std::int64_t detectorId, const ArchivedEvent& e) {
    // The order must match the placeholders of both the INSERT and the SELECT in ArchiveEvents.
    // The returned 6 tells ArchiveRecords that the archive time is parameter 7.
    const ModbusJournalRecord& r = e.record;
    statement.Bind(1, detectorId)
        .Bind(2, std::int64_t{e.position})
        .Bind(3, std::int64_t{r.time})
        .Bind(4, std::int64_t{r.code})
        .Bind(5, std::int64_t{r.p1})
        .Bind(6, std::int64_t{r.p2});
    return 6;
}

int BindRecord(SqliteStatement& statement, std::int64_t detectorId, const ArchivedMeasurement& m) {
    // Bound in the order of both statements in ArchiveMeasurements; the archive time then follows
    // as parameter 11.
    const ModbusMeJournalRecord& r = m.record;
    statement.Bind(1, detectorId)
        .Bind(2, std::int64_t{m.position})
        .Bind(3, std::int64_t{r.time})
        .Bind(4, std::int64_t{r.readings[0]})
        .Bind(5, std::int64_t{r.readings[1]})
        .Bind(6, std::int64_t{r.readings[2]})
        .Bind(7, std::int64_t{r.readings[3]})
        .Bind(8, std::int64_t{r.latitude})
        .Bind(9, std::int64_t{r.longitude})
        .Bind(10, std::int64_t{r.flags});
    return 10;
}

// The row id of the record, found with `find`; nullopt when the archive does not hold it.
template <typename Archived>
std::optional<std::int64_t> FindRow(SqliteStatement& find, std::int64_t detectorId,
                                    const Archived& record) {
    // The statement is used again for each lookup and has to be reset before it takes new values.
    // Every field is compared, not just the position, because a ring position is reused once the
    // ring wraps.
    find.Reset();
    BindRecord(find, detectorId, record);
    if (find.Step()) {
        return find.Integer(0);
    }
    return std::nullopt;
}

}  // namespace

// Stores the records and, for a whole read, the ring's state in one transaction. `records` has to
// come newest first, since the loop walks it backwards. A record already held is counted and
// passed over, so reading the same journal twice does no harm. On failure the partly filled
// outcome is thrown away and nullopt returned.
template <typename Archived>
std::optional<ArchiveOutcome> ServiceHistory::ArchiveRecords(
    HistoryJournal journal, std::string_view insertSql, std::string_view findSql,
    const std::string& serial, std::span<const Archived> records,
    const std::optional<JournalRing>& wholeRing, HistoryTime now) {
    ArchiveOutcome outcome;
    const bool ok = InTransaction([&] {
        const auto id = DetectorId(serial, now);
        if (!id) {
            return false;
        }
        SqliteStatement insert(db_, insertSql);
        SqliteStatement find(db_, findSql);
        std::optional<std::int64_t> newestId;
        // Without a whole ring this stays empty, and no lookup is made in the loop.
        const std::optional<std::uint32_t> newest =
            wholeRing ? NewestPosition(*wholeRing) : std::nullopt;
        // Oldest first, so that the archive's order is the order of writing.
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
            insert.Reset();
            const int bound = BindRecord(insert, *id, *it);
            insert.Bind(bound + 1, now);
            if (!insert.Run()) {
                return false;
            }
            // INSERT OR IGNORE succeeds for a duplicate too, so only the change count tells the
            // cases apart: 1 for a new row, 0 for one already held. It must be read before another
            // statement changes it.
            const bool added = sqlite3_changes(db_.Handle()) > 0;
            ++(added ? outcome.added : outcome.held);
            if (added) {
                // Turns the reverse iterator back into an index into `records`: of three records
                // the loop meets the last one first, where rend - it is 3, giving index 2.
                outcome.addedIndexes.push_back(static_cast<std::size_t>(records.rend() - it - 1));
            }
            // The row is looked up rather than taken from the last insert id, because an ignored
            // insert leaves that id pointing at some earlier row.
            const std::optional<std::int64_t> row =
                newest && it->position == *newest ? FindRow(find, *id, *it) : std::nullopt;
            if (row) {
                newestId = row;
            }
        }
        // Stored only after every record is in, and in the same transaction, so the saved ring
        // never claims records the archive lacks.
        return !wholeRing || StoreRing(*id, journal, *wholeRing, newestId, now);
    });
    // The loop collected the indexes from high to low; reversed, they rise again and follow the
    // order of `records`.
    std::reverse(outcome.addedIndexes.begin(), outcome.addedIndexes.end());
    return ok ? std::optional<ArchiveOutcome>(outcome) : std::nullopt;
}

std::optional<ArchiveOutcome> ServiceHistory::ArchiveEvents(
    const std::string& serial, std::span<const ArchivedEvent> records,
    const std::optional<JournalRing>& wholeRing, HistoryTime now) {
    // The INSERT has the six parameters of BindRecord plus `archived`; the SELECT has just the
    // six. A field added to one has to be added to the other and to BindRecord, or duplicates
    // would no longer be matched.
    return ArchiveRecords(HistoryJournal::kEvents,
                          "INSERT OR IGNORE INTO event_records(detector_id, position, time, "
                          "code, p1, p2, archived) VALUES(?, ?, ?, ?, ?, ?, ?)",
                          "SELECT id FROM event_records WHERE detector_id = ? AND position = ? "
                          "AND time = ? AND code = ? AND p1 = ? AND p2 = ?",
                          serial, records, wholeRing, now);
}

std::optional<ArchiveOutcome> ServiceHistory::ArchiveMeasurements(
    const std::string& serial, std::span<const ArchivedMeasurement> records,
    const std::optional<JournalRing>& wholeRing, HistoryTime now) {
    // The same pairing as for events, with ten shared parameters and `archived` as the eleventh of
    // the INSERT.
    return ArchiveRecords(
        HistoryJournal::kMeasurements,
        "INSERT OR IGNORE INTO measurement_records(detector_id, position, time, reading1, "
        "reading2, reading3, reading4, latitude, longitude, flags, archived) "
        "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        "SELECT id FROM measurement_records WHERE detector_id = ? AND position = ? AND "
        "time = ? AND reading1 = ? AND reading2 = ? AND reading3 = ? AND reading4 = ? AND "
        "latitude = ? AND longitude = ? AND flags = ?",
        serial, records, wholeRing, now);
}

bool ServiceHistory::RecordJournalClear(const JournalClearRecord& clear) {
    return InTransaction([&] {
        const auto id = DetectorId(clear.detectorSerial, clear.time);
        if (!id) {
            return false;
        }
        SqliteStatement insert(
            db_,
            "INSERT INTO journal_clears(detector_id, time, events, measurements, events_cleared, "
            "measurements_cleared, ok) VALUES(?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, *id)
            .Bind(2, clear.time)
            .Bind(3, std::int64_t{clear.events})
            .Bind(4, std::int64_t{clear.measurements})
            .Bind(5, clear.eventsCleared)
            .Bind(6, clear.measurementsCleared)
            .Bind(7, std::int64_t{clear.ok});
        if (!insert.Run()) {
            return false;
        }
        // A failed clear is kept as a row, but the stored rings stay, since nothing shows that the
        // journals were emptied.
        if (!clear.ok) {
            return true;
        }
        // The rings are empty now: the next read of a cleared journal is a whole one.
        SqliteStatement forget(db_,
                               "DELETE FROM journal_rings WHERE detector_id = ? AND journal = ?");
        // Pairs each flag with its journal, so clearing only the events leaves the ring of the
        // measurements in place. The archived records themselves are not deleted.
        for (const auto& [cleared, journal] :
             {std::pair{clear.events, HistoryJournal::kEvents},
              std::pair{clear.measurements, HistoryJournal::kMeasurements}}) {
            if (!cleared) {
                continue;
            }
            forget.Reset();
            forget.Bind(1, *id).Bind(2, std::string_view(JournalName(journal)));
            if (!forget.Run()) {
                return false;
            }
        }
        return true;
    });
}

bool ServiceHistory::StoreSideValues(std::int64_t calibrationId, const char* side,
                                     const CalibrationSide& values) {
    // Old values go first, so that storing a side again replaces it whole: a name absent from the
    // new set does not linger from the old one. Runs inside the caller's transaction, which brings
    // the old values back if an insert fails.
    SqliteStatement forget(db_,
                           "DELETE FROM calibration_values WHERE calibration_id = ? AND side = ?");
    forget.Bind(1, calibrationId).Bind(2, std::string_view(side));
    if (!forget.Run()) {
        return false;
    }
    SqliteStatement insert(db_,
                           "INSERT OR REPLACE INTO calibration_values(calibration_id, side, "
                           "name, value) VALUES(?, ?, ?, ?)");
    for (const CalibrationValue& value : values.values) {
        insert.Reset();
        insert.Bind(1, calibrationId)
            .Bind(2, std::string_view(side))
            .Bind(3, value.name)
            .Bind(4, value.value);
        if (!insert.Run()) {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> ServiceHistory::RecordCalibration(const CalibrationRecord& c) {
    // Declared outside the lambda to carry the id out; it is returned only after the commit, so a
    // rolled-back id never reaches the caller.
    std::int64_t calibrationId = 0;
    const bool ok = InTransaction([&] {
        const auto id = DetectorId(c.detectorSerial, c.time);
        if (!id) {
            return false;
        }
        SqliteStatement insert(
            db_,
            "INSERT INTO calibrations(detector_id, channel, sensor_type, sensor_serial, point, "
            "value, ok, failure, time, technician, as_found, found_concentration, as_left, "
            "left_concentration) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Whether a side exists is stored apart from its concentration, because a side can be
        // present while its concentration is still unknown. Failed calibrations are stored as
        // well, with `ok` as 0 and the failure text.
        insert.Bind(1, *id)
            .Bind(2, std::int64_t{c.channel})
            .Bind(3, c.sensorType)
            .Bind(4, c.sensorSerial)
            .Bind(5, c.point)
            .Bind(6, c.value)
            .Bind(7, std::int64_t{c.ok})
            .Bind(8, c.failure)
            .Bind(9, c.time)
            .Bind(10, c.technician)
            .Bind(11, std::int64_t{c.asFound.has_value()})
            .Bind(12, c.asFound ? c.asFound->concentration : std::nullopt)
            .Bind(13, std::int64_t{c.asLeft.has_value()})
            .Bind(14, c.asLeft ? c.asLeft->concentration : std::nullopt);
        if (!insert.Run()) {
            return false;
        }
        // Read before the side values are stored, as their inserts change the connection's last
        // insert id.
        calibrationId = db_.LastInsertId();
        return (!c.asFound || StoreSideValues(calibrationId, "found", *c.asFound)) &&
               (!c.asLeft || StoreSideValues(calibrationId, "left", *c.asLeft));
    });
    return ok ? std::optional<std::int64_t>(calibrationId) : std::nullopt;
}

bool ServiceHistory::SetCalibrationAsLeft(std::int64_t calibrationId,
                                          const CalibrationSide& asLeft) {
    return InTransaction([&] {
        SqliteStatement update(
            db_, "UPDATE calibrations SET as_left = 1, left_concentration = ? WHERE id = ?");
        update.Bind(1, asLeft.concentration).Bind(2, calibrationId);
        if (!update.Run()) {
            return false;
        }
        // An UPDATE that matches no row still succeeds, so the change count is what reveals an
        // unknown id. Setting lastError_ here keeps InTransaction from filling in a database error
        // that did not happen.
        if (sqlite3_changes(db_.Handle()) == 0) {
            lastError_ = "no calibration " + std::to_string(calibrationId);
            return false;
        }
        // Replaces any as-left values stored with the calibration; the found side is not touched.
        return StoreSideValues(calibrationId, "left", asLeft);
    });
}

bool ServiceHistory::RecordDeviceWrite(const DeviceWriteHistory& write) {
    return InTransaction([&] {
        const auto id = DetectorId(write.detectorSerial, write.time);
        if (!id) {
            return false;
        }
        SqliteStatement insert(
            db_,
            "INSERT INTO device_writes(detector_id, time, serial_given, clock_set, "
            "journals_cleared, technician) VALUES(?, ?, ?, ?, ?, ?)");
        insert.Bind(1, *id)
            .Bind(2, write.time)
            .Bind(3, write.serialGiven)
            .Bind(4, std::int64_t{write.clockSet})
            .Bind(5, std::int64_t{write.journalsCleared})
            .Bind(6, write.technician);
        if (!insert.Run()) {
            return false;
        }
        // Taken before the items are inserted, since each of those moves the last insert id on.
        const std::int64_t writeId = db_.LastInsertId();
        SqliteStatement item(db_,
                             "INSERT INTO device_write_items(write_id, item_order, name, outcome) "
                             "VALUES(?, ?, ?, ?)");
        // The index is stored as item_order, counting from 0, so the list can be read back in its
        // order. An empty list leaves just the row of the write itself, and one failed item undoes
        // that row and the items before it.
        for (std::size_t i = 0; i < write.items.size(); ++i) {
            item.Reset();
            item.Bind(1, writeId)
                .Bind(2, static_cast<std::int64_t>(i))
                .Bind(3, write.items[i].name)
                .Bind(4, write.items[i].outcome);
            if (!item.Run()) {
                return false;
            }
        }
        return true;
    });
}

bool ServiceHistory::RecordFactoryOperation(const FactoryOperationRecord& operation) {
    return InTransaction([&] {
        const auto id = DetectorId(operation.detectorSerial, operation.time);
        if (!id) {
            return false;
        }
        // An operation that failed is stored too, with `ok` as 0. If the detector was not known
        // before, its row is made in the same transaction and goes away again when this insert
        // fails.
        SqliteStatement insert(
            db_,
            "INSERT INTO factory_operations(detector_id, channel, sensor_type, sensor_serial, "
            "save, ok, time, technician) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, *id)
            .Bind(2, std::int64_t{operation.channel})
            .Bind(3, operation.sensorType)
            .Bind(4, operation.sensorSerial)
            .Bind(5, std::int64_t{operation.save})
            .Bind(6, std::int64_t{operation.ok})
            .Bind(7, operation.time)
            .Bind(8, operation.technician);
        return insert.Run();
    });
}

}  // namespace kavrim
