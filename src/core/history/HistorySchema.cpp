// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/history/HistorySchema.h"

#include <algorithm>
#include <array>

namespace kavrim {
namespace {

// Version 1: detectors, parameter snapshots, sensors, calibrations, the journal archive and
// the journal clears.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE detectors(
    id INTEGER PRIMARY KEY,
    serial TEXT NOT NULL UNIQUE,
    dev_eui TEXT NOT NULL DEFAULT '',
    firmware TEXT NOT NULL DEFAULT '',
    module_firmware TEXT NOT NULL DEFAULT '',
    modbus_address INTEGER,
    verification_date INTEGER,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL);
CREATE TABLE snapshots(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    time INTEGER NOT NULL,
    profile TEXT NOT NULL);
CREATE INDEX snapshots_by_detector ON snapshots(detector_id, time);
CREATE TABLE sensors(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    channel INTEGER NOT NULL,
    sensor_type TEXT NOT NULL,
    sensor_serial TEXT NOT NULL,
    substance TEXT NOT NULL DEFAULT '',
    range TEXT NOT NULL DEFAULT '',
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL,
    UNIQUE(detector_id, channel, sensor_type, sensor_serial));
CREATE TABLE calibrations(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    channel INTEGER NOT NULL,
    sensor_type TEXT NOT NULL,
    sensor_serial TEXT NOT NULL,
    point TEXT NOT NULL,
    value REAL NOT NULL,
    ok INTEGER NOT NULL,
    failure TEXT NOT NULL DEFAULT '',
    time INTEGER NOT NULL,
    technician TEXT NOT NULL DEFAULT '',
    as_found INTEGER NOT NULL DEFAULT 0,
    found_concentration REAL,
    as_left INTEGER NOT NULL DEFAULT 0,
    left_concentration REAL);
CREATE INDEX calibrations_by_detector ON calibrations(detector_id, time);
CREATE TABLE calibration_values(
    calibration_id INTEGER NOT NULL REFERENCES calibrations(id),
    side TEXT NOT NULL CHECK(side IN ('found', 'left')),
    name TEXT NOT NULL,
    value REAL NOT NULL,
    PRIMARY KEY(calibration_id, side, name));
CREATE TABLE event_records(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    position INTEGER NOT NULL,
    time INTEGER NOT NULL,
    code INTEGER NOT NULL,
    p1 INTEGER NOT NULL,
    p2 INTEGER NOT NULL,
    archived INTEGER NOT NULL,
    UNIQUE(detector_id, position, time, code, p1, p2));
CREATE TABLE measurement_records(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    position INTEGER NOT NULL,
    time INTEGER NOT NULL,
    reading1 INTEGER NOT NULL,
    reading2 INTEGER NOT NULL,
    reading3 INTEGER NOT NULL,
    reading4 INTEGER NOT NULL,
    latitude INTEGER NOT NULL,
    longitude INTEGER NOT NULL,
    flags INTEGER NOT NULL,
    archived INTEGER NOT NULL,
    UNIQUE(detector_id, position, time, reading1, reading2, reading3, reading4, latitude,
           longitude, flags));
CREATE TABLE journal_rings(
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    journal TEXT NOT NULL CHECK(journal IN ('events', 'measurements')),
    oldest INTEGER NOT NULL,
    write_position INTEGER NOT NULL,
    capacity INTEGER NOT NULL,
    newest_id INTEGER,
    time INTEGER NOT NULL,
    PRIMARY KEY(detector_id, journal));
CREATE TABLE journal_clears(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    time INTEGER NOT NULL,
    events INTEGER NOT NULL,
    measurements INTEGER NOT NULL,
    events_cleared INTEGER,
    measurements_cleared INTEGER,
    ok INTEGER NOT NULL);
)sql";

// Version 2: device writes with their items, and the factory loads and saves of modules.
constexpr std::string_view kVersion2 = R"sql(
CREATE TABLE device_writes(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    time INTEGER NOT NULL,
    serial_given TEXT NOT NULL DEFAULT '',
    clock_set INTEGER NOT NULL,
    journals_cleared INTEGER NOT NULL,
    technician TEXT NOT NULL DEFAULT '');
CREATE TABLE device_write_items(
    write_id INTEGER NOT NULL REFERENCES device_writes(id),
    item_order INTEGER NOT NULL,
    name TEXT NOT NULL,
    outcome TEXT NOT NULL,
    PRIMARY KEY(write_id, item_order));
CREATE TABLE factory_operations(
    id INTEGER PRIMARY KEY,
    detector_id INTEGER NOT NULL REFERENCES detectors(id),
    channel INTEGER NOT NULL,
    sensor_type TEXT NOT NULL,
    sensor_serial TEXT NOT NULL,
    save INTEGER NOT NULL,
    ok INTEGER NOT NULL,
    time INTEGER NOT NULL,
    technician TEXT NOT NULL DEFAULT '');
)sql";

// Position carries the version: the step at index 0 makes version 1, the one at index 1 makes
// version 2. The order is therefore fixed, and a new step goes at the end. The array size has to
// grow with it, since a third entry does not compile while the size is 2.
constexpr std::array<std::string_view, 2> kSteps = {kVersion1, kVersion2};

// Whether the file holds any table, index or view at all.
bool HasAnySchema(SqliteConnection& db, std::string& error, bool& any) {
    // count(*) yields a row even for an empty file, so an empty result here means the query
    // failed, not that the file has no tables. `any` is then left as it was, and the caller has to
    // look at the return value first.
    const auto count = db.QueryInteger("SELECT count(*) FROM sqlite_schema", error);
    if (!count) {
        return false;
    }
    any = *count > 0;
    return true;
}

}  // namespace

// Versions count from 1 and the array from 0, so version 2 reads index 1. The range is checked
// before the cast to an unsigned index, where 0 - 1 would wrap to a huge value; 0 or 3 gives an
// empty view instead. The views point to string literals and stay valid for the whole run.
std::string_view HistorySchemaStep(int version) {
    return version >= 1 && version <= static_cast<int>(kSteps.size())
               ? kSteps[static_cast<std::size_t>(version - 1)]
               : std::string_view();
}

// Derived from the number of steps, so appending a step raises the current version without a
// second constant to keep in line.
int HistorySchemaVersion() {
    return static_cast<int>(kSteps.size());
}

// Works in two passes: a look without a lock that settles the common case of a file already at
// `version`, then the same checks again inside a write transaction that covers the steps and both
// header numbers. `error` is set on each path that returns false.
bool MigrateHistorySchema(SqliteConnection& db, std::int32_t applicationId, int version,
                          std::string& error) {
    std::string reason;
    // A file that is no SQLite database at all fails at its first read.
    const auto knownApplication = db.QueryInteger("PRAGMA application_id", reason);
    if (!knownApplication) {
        error = "the file is not a service history database (" + reason + ")";
        return false;
    }
    // A file of this version needs no write lock to be opened (another program may hold it).
    if (*knownApplication == applicationId &&
        db.QueryInteger("PRAGMA user_version", reason) == version) {
        // Both numbers are committed together with the tables they describe, so the tables need no
        // look here. If user_version could not be read, the empty optional compares unequal and
        // the locked pass below reports the failure.
        return true;
    }
    // The write lock first, so that two programs opening one new file do not both make it.
    if (!db.Execute("BEGIN IMMEDIATE", reason)) {
        // No transaction was opened, so this returns directly instead of going through the
        // rollback below.
        error = "the history database cannot be opened for writing: " + reason;
        return false;
    }
    // Ends the transaction on each failure after BEGIN. ROLLBACK gets its own string so that its
    // outcome cannot replace the message of the failure that led here, and the false result lets
    // callers return it in one statement.
    const auto rollback = [&](const std::string& message) {
        std::string ignored;
        db.Execute("ROLLBACK", ignored);
        error = message;
        return false;
    };
    // Read again because another program may have changed the file before the lock was granted. If
    // it has just brought a new file to version 2, this now reads 2 and the loop below has nothing
    // to do.
    const auto application = db.QueryInteger("PRAGMA application_id", reason);
    const auto current = db.QueryInteger("PRAGMA user_version", reason);
    bool any = false;
    if (!application || !current || !HasAnySchema(db, reason, any)) {
        return rollback("the file is not a service history database (" + reason + ")");
    }
    if (*application != applicationId) {
        // A foreign or missing application id is accepted only for a blank file: id 0, version 0
        // and no schema entries. One table in an unmarked database is enough to refuse it, so
        // another program's data is not turned into a history file.
        if (*application != 0 || *current != 0 || any) {
            return rollback("the file is not a service history database");
        }
    }
    // Compared with the newest version known here, not with `version`, so a call for an earlier
    // version still accepts a file at the current one.
    if (*current > HistorySchemaVersion()) {
        return rollback(
            "the service history database was written by a newer version of the "
            "program (schema " +
            std::to_string(*current) + ", this program knows up to " +
            std::to_string(HistorySchemaVersion()) + ")");
    }
    // From version 0 to 2 this runs steps 1 and 2, from 1 to 2 only step 2. A file already past
    // `version` runs none.
    for (int step = static_cast<int>(*current) + 1; step <= version; ++step) {
        if (!db.Execute(HistorySchemaStep(step), reason)) {
            return rollback("the service history database cannot be migrated to schema " +
                            std::to_string(step) + ": " + reason);
        }
    }
    // Keeps the number from going down: a file at 2 asked for version 1 stays marked 2, as its
    // tables are still those of version 2.
    const int reached = std::max(static_cast<int>(*current), version);
    if (!db.Execute("PRAGMA application_id = " + std::to_string(applicationId), reason) ||
        !db.Execute("PRAGMA user_version = " + std::to_string(reached), reason) ||
        !db.Execute("COMMIT", reason)) {
        return rollback("the service history database cannot be written: " + reason);
    }
    return true;
}

bool PrepareHistorySchema(SqliteConnection& db, std::int32_t applicationId, std::string& error) {
    return MigrateHistorySchema(db, applicationId, HistorySchemaVersion(), error);
}

}  // namespace kavrim
