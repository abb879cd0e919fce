// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/history/HistoryRecords.h"
#include "core/history/Sqlite.h"

namespace kavrim {

// The service history: every detector, sensor module, journal record and calibration the tool
// has seen, in one local SQLite file (by default $XDG_DATA_HOME/Kavrim/history.sqlite, made
// with mode 0600 in a folder of mode 0700). WAL mode and foreign keys; every recording is one
// transaction; the schema version is the file's user_version and older files are migrated when
// opened. A file that is not a history database, or is newer than this program, is refused and
// left as it is. A file locked by another program is waited for up to the busy timeout, then
// the one recording is dropped and reported (LastError, LastWasBusy).
//
// One connection, used from one thread at a time: the recorder's writer thread has its own, and
// a window that shows the history opens another one (WAL lets readers run beside the writer).
class ServiceHistory {
  public:
    // The schema this program writes; files of a lower version are migrated on open.
    static constexpr int kSchemaVersion = 2;
    // PRAGMA application_id of a history file: "KvHs".
    static constexpr std::int32_t kApplicationId = 0x4B764873;
    static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

    // $XDG_DATA_HOME/Kavrim/history.sqlite, ~/.local/share when the variable is not set.
    static std::filesystem::path DefaultPath();

    // Opens the history in `file`, creating it (and its folder) when it does not exist and
    // `create` says so. Null with a message for the user in `error` when it cannot be used.
    static std::unique_ptr<ServiceHistory> Open(const std::filesystem::path& file,
                                                std::string& error, bool create = true);

    ServiceHistory(const ServiceHistory&) = delete;
    ServiceHistory& operator=(const ServiceHistory&) = delete;
    ~ServiceHistory();

    const std::filesystem::path& FilePath() const { return file_; }
    void SetBusyTimeout(std::chrono::milliseconds timeout);

    // Why the last recording failed, and whether it was because another program held the file.
    const std::string& LastError() const { return lastError_; }
    bool LastWasBusy() const { return lastWasBusy_; }

    // --- recordings: each is one transaction; false (nothing kept) when it failed ---

    // The detector seen now: first seen kept, last seen moved on, and every identity value
    // that is given (not empty) replaces the stored one. With a profile, a parameter snapshot
    // taken at detector.lastSeen too.
    bool RecordDetector(const HistoryDetector& detector,
                        const std::optional<std::string>& snapshotProfile = std::nullopt);
    // A sensor module seen in a channel: a module new to that channel, or its last seen moved.
    bool RecordSensor(const HistorySensor& sensor);
    // Journal records read from the detector `serial`, each kept once: a record alike in every
    // byte and in its ring position to one the archive holds is not stored again. `wholeRing`
    // is the index block of the read when the records are the whole ring, so that the archive
    // holds it all (see Tail). nullopt when the recording failed.
    std::optional<ArchiveOutcome> ArchiveEvents(const std::string& serial,
                                                std::span<const ArchivedEvent> records,
                                                const std::optional<JournalRing>& wholeRing,
                                                HistoryTime now);
    std::optional<ArchiveOutcome> ArchiveMeasurements(const std::string& serial,
                                                      std::span<const ArchivedMeasurement> records,
                                                      const std::optional<JournalRing>& wholeRing,
                                                      HistoryTime now);
    // A clear of journals; a successful one also forgets the rings it cleared (their tails).
    bool RecordJournalClear(const JournalClearRecord& clear);
    // A calibration; its id, or nullopt when the recording failed.
    std::optional<std::int64_t> RecordCalibration(const CalibrationRecord& calibration);
    // The as-left side of a calibration recorded before (the concentration comes later).
    bool SetCalibrationAsLeft(std::int64_t calibrationId, const CalibrationSide& asLeft);
    bool RecordDeviceWrite(const DeviceWriteHistory& write);
    bool RecordFactoryOperation(const FactoryOperationRecord& operation);

    // --- queries (empty results when nothing is held or the query failed) ---

    std::vector<HistoryDetector> Detectors();  // by serial
    std::optional<HistoryDetector> FindDetector(const std::string& serial);
    std::optional<DetectorCard> Card(const std::string& serial);
    std::optional<ParameterSnapshot> LastSnapshot(const std::string& serial);
    std::vector<ParameterSnapshot> Snapshots(const std::string& serial);  // newest first
    std::vector<HistorySensor> Sensors(const std::string& serial);        // by channel
    // Newest first.
    std::vector<CalibrationRecord> Calibrations(const CalibrationQuery& query = {});
    std::optional<CalibrationRecord> FindCalibration(std::int64_t id);
    // The sensors whose last good calibration is older than `intervalDays` minus `withinDays`
    // days before `now`: those due within `withinDays` days, or overdue. Soonest due first.
    std::vector<CalibrationDue> CalibrationsDue(HistoryTime now, int intervalDays, int withinDays);
    // The archived journal of a detector, newest first (the order in which they were written
    // on the detector, as far as the reads tell).
    std::vector<ArchivedEvent> ArchivedEvents(const std::string& serial);
    std::vector<ArchivedMeasurement> ArchivedMeasurements(const std::string& serial);
    JournalArchiveCounts ArchiveCounts(const std::string& serial);
    // Where the archive of a journal ends; nullopt when no whole read is held since the last
    // clear.
    std::optional<JournalTail> Tail(const std::string& serial, HistoryJournal journal);
    std::vector<JournalClearRecord> JournalClears(const std::string& serial);  // newest first
    std::vector<DeviceWriteHistory> DeviceWrites(const std::string& serial);   // newest first
    std::vector<FactoryOperationRecord> FactoryOperations(const std::string& serial);
    // Per sensor of the detector, its sensitivity after each calibration where it is known.
    std::vector<SensorSensitivity> Sensitivity(const std::string& serial);

    // The connection itself, for what the queries above do not cover (tests, later tables).
    SqliteConnection& Connection() { return db_; }

  private:
    ServiceHistory(std::filesystem::path file, SqliteConnection db);

    // Runs `record` in one write transaction; false, with LastError, when any step failed.
    template <typename Record>
    bool InTransaction(Record record);
    bool Fail(const std::string& what);
    // The detector's row id, made (first and last seen = `time`) when it is not there.
    std::optional<std::int64_t> DetectorId(const std::string& serial, HistoryTime time);
    std::optional<std::int64_t> ExistingDetectorId(const std::string& serial);
    bool StoreSideValues(std::int64_t calibrationId, const char* side,
                         const CalibrationSide& values);
    void LoadSides(CalibrationRecord& calibration);
    bool StoreRing(std::int64_t detectorId, HistoryJournal journal, const JournalRing& ring,
                   std::optional<std::int64_t> newestId, HistoryTime now);
    // ArchiveEvents and ArchiveMeasurements: `insertSql` keeps a record, `findSql` finds its
    // row; both take the detector id and the record's fields, the insert the time after them.
    template <typename Archived>
    std::optional<ArchiveOutcome> ArchiveRecords(HistoryJournal journal, std::string_view insertSql,
                                                 std::string_view findSql,
                                                 const std::string& serial,
                                                 std::span<const Archived> records,
                                                 const std::optional<JournalRing>& wholeRing,
                                                 HistoryTime now);

    std::filesystem::path file_;
    SqliteConnection db_;
    std::string lastError_;
    bool lastWasBusy_ = false;
};

}  // namespace kavrim
