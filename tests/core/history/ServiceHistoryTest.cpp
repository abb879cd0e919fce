// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "HistoryTestSupport.h"
#include "core/history/HistorySchema.h"
#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

namespace fs = std::filesystem;

// These tests check ServiceHistory against real SQLite files in a temporary folder. A test opens
// the history through the fixture, stores data with its Record calls and reads it back with its
// query calls, so both directions are covered together. Some tests also open a plain
// SqliteConnection on a file, to build an old or foreign database before the history sees it or to
// hold a lock while the history is writing. The SQLite settings of the open history are read
// through its own connection.
constexpr HistoryTime kDay = 24 * 60 * 60;
constexpr HistoryTime kT0 = 1'767'225'600;  // 2026-01-01 00:00 UTC

class ServiceHistoryTest : public TemporaryFolderTest {
  protected:
    // An ASSERT cannot be used in a function that returns a value, so a failed open is only
    // recorded here and a null pointer comes back. Callers therefore assert the result before they
    // use it.
    std::unique_ptr<ServiceHistory> OpenHistory() {
        std::string error;
        auto history = ServiceHistory::Open(file_, error);
        EXPECT_TRUE(history) << error;
        return history;
    }

    // The folder between dir_ and the file is not made by the fixture. Opening the history has to
    // create it, which lets the first test check the mode of the folder as well as that of the
    // file.
    const fs::path file_ = dir_ / "Kavrim" / "history.sqlite";
};

// The mask drops the file type bits and leaves the permission bits. A path that cannot be examined
// gives 0, which matches neither 0600 nor 0700, so a missing file fails the comparison.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777u) : 0u;
}

TEST_F(ServiceHistoryTest, ANewFileIsPrivateInAPrivateFolderAndOfTheCurrentSchema) {
    auto history = OpenHistory();
    ASSERT_TRUE(history);
    EXPECT_EQ(ModeOf(file_), 0600u);
    EXPECT_EQ(ModeOf(file_.parent_path()), 0700u);
    std::string error;
    EXPECT_EQ(history->Connection().QueryInteger("PRAGMA user_version", error),
              ServiceHistory::kSchemaVersion);
    // SQLite keeps foreign key enforcement per connection and not in the file, so it has to be
    // asked on the connection that the history itself uses.
    EXPECT_EQ(history->Connection().QueryInteger("PRAGMA foreign_keys", error), 1);
    // The journal mode comes back as text, so it is read through a statement and not with
    // QueryInteger.
    SqliteStatement mode(history->Connection(), "PRAGMA journal_mode");
    ASSERT_TRUE(mode.Step());
    EXPECT_EQ(mode.Text(0), "wal");
}

TEST_F(ServiceHistoryTest, AFileOfTheFirstSchemaIsMigratedWithEverythingInIt) {
    // SQLite can create a database file but not its folder, and here the plain connection comes
    // before the history.
    fs::create_directories(file_.parent_path());
    {
        // The inner block ends the life of this connection before the history opens the same file.
        SqliteConnection db;
        std::string error;
        ASSERT_TRUE(db.Open(file_.string(), true, error)) << error;
        // Passing 1 as the target stops the migration at the first schema, which yields an old
        // file made by the same code that later upgrades it.
        ASSERT_TRUE(MigrateHistorySchema(db, ServiceHistory::kApplicationId, 1, error)) << error;
        // The calibration refers to detector 1, the row inserted just before it into an empty
        // table. No as-found value is given, so after the migration the calibration must read as
        // not as-found.
        ASSERT_TRUE(
            db.Execute("INSERT INTO detectors(serial, firmware, first_seen, last_seen) "
                       "VALUES('00000042', '1.07', 100, 200);"
                       "INSERT INTO calibrations(detector_id, channel, sensor_type, "
                       "sensor_serial, point, value, ok, time) VALUES(1, 2, 'ЭХ', 'A1', "
                       "'C2', 50.0, 1, 150);",
                       error))
            << error;
        EXPECT_EQ(db.QueryInteger("PRAGMA user_version", error), 1);
    }
    auto history = OpenHistory();
    ASSERT_TRUE(history);
    std::string error;
    EXPECT_EQ(history->Connection().QueryInteger("PRAGMA user_version", error),
              ServiceHistory::kSchemaVersion);
    const auto detector = history->FindDetector("00000042");
    ASSERT_TRUE(detector);
    EXPECT_EQ(detector->firmware, "1.07");
    EXPECT_EQ(detector->firstSeen, 100);
    const auto calibrations = history->Calibrations();
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_EQ(calibrations[0].point, "C2");
    EXPECT_EQ(calibrations[0].channel, 2);
    EXPECT_FALSE(calibrations[0].asFound);
    // The tables of the later version work on the migrated file.
    DeviceWriteHistory write;
    write.detectorSerial = "00000042";
    write.time = 300;
    write.items = {{"Общие параметры", "written"}};
    EXPECT_TRUE(history->RecordDeviceWrite(write)) << history->LastError();
    // If nothing was stored, at() throws and the test fails, where an index operator would read
    // past the end.
    EXPECT_EQ(history->DeviceWrites("00000042").at(0).items, write.items);
}

TEST_F(ServiceHistoryTest, AFileThatIsNoHistoryOrIsNewerIsRefusedAndLeftAsItWas) {
    // A case sets either sql or bytes and leaves the other null; the loop picks the way to make
    // the file by testing sql.
    struct Case {
        const char* name;
        const char* sql;    // made with SQLite when set
        const char* bytes;  // written as they are otherwise
        const char* message;
    };
    const Case cases[] = {
        {"text", nullptr, "not a database at all, just words\n", "not a service history"},
        {"foreign", "CREATE TABLE songs(title TEXT); INSERT INTO songs VALUES('a');", nullptr,
         "not a service history"},
        {"other application", "PRAGMA application_id = 7;", nullptr, "not a service history"},
        {"newer", "PRAGMA application_id = 1266042995; PRAGMA user_version = 99;", nullptr,
         "newer version"},
    };
    // The SQL of the newer case spells the application id as a literal. If the constant changed
    // alone, that file would count as another application's and no longer reach the version check,
    // so the build stops here first.
    static_assert(ServiceHistory::kApplicationId == 1266042995);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / (std::string(c.name) + ".sqlite");
        if (c.sql != nullptr) {
            SqliteConnection db;
            std::string error;
            ASSERT_TRUE(db.Open(file.string(), true, error));
            ASSERT_TRUE(db.Execute(c.sql, error)) << error;
        } else {
            WriteFile(file, c.bytes);
        }
        // The bytes are taken once the connection of the block above is gone, so they are the
        // finished file as the history will find it.
        const std::string before = ReadFile(file);
        std::string error;
        EXPECT_FALSE(ServiceHistory::Open(file, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Comparing whole contents also catches small writes, such as the header change SQLite
        // makes when a file is switched to WAL.
        EXPECT_EQ(ReadFile(file), before);
    }
}

TEST_F(ServiceHistoryTest, ALockedFileDropsTheOneRecordingAfterTheBusyTimeout) {
    auto history = OpenHistory();
    ASSERT_TRUE(history);
    // A short timeout keeps the test quick, since the write below waits it out in full before it
    // fails.
    history->SetBusyTimeout(std::chrono::milliseconds(20));
    SqliteConnection other;
    std::string error;
    ASSERT_TRUE(other.Open(file_.string(), false, error));
    // BEGIN IMMEDIATE takes the write lock at once, without any change to the data, and holds it
    // until the COMMIT below.
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE", error)) << error;

    HistoryDetector detector;
    detector.serial = "00000007";
    detector.lastSeen = kT0;
    EXPECT_FALSE(history->RecordDetector(detector));
    EXPECT_TRUE(history->LastWasBusy());
    EXPECT_NE(history->LastError().find("locked by another program"), std::string::npos);
    // Reading goes on beside the other program's write (WAL).
    EXPECT_TRUE(history->Detectors().empty());

    ASSERT_TRUE(other.Execute("COMMIT", error));
    // The same detector is recorded again once the lock is gone. Success must also reset the busy
    // flag left by the failed call.
    EXPECT_TRUE(history->RecordDetector(detector)) << history->LastError();
    EXPECT_FALSE(history->LastWasBusy());
    EXPECT_EQ(history->Detectors().size(), 1u);
}

TEST_F(ServiceHistoryTest, ADetectorKeepsItsFirstSightingAndWhatALaterReadDidNotBring) {
    auto history = OpenHistory();
    ASSERT_TRUE(history);
    // firstSeen is left unset: the first recording has to take it from lastSeen, which is why kT0
    // is expected for both the first sighting and the snapshot time.
    HistoryDetector first;
    first.serial = "00000042";
    first.devEui = "0011223344556677";
    first.firmware = "1.07";
    first.moduleFirmware = "2.01";
    first.modbusAddress = 1;
    first.verificationDate = 1'700'000'000u;
    first.lastSeen = kT0;
    ASSERT_TRUE(history->RecordDetector(first, std::string("[Common]\nTimezone=3\n")));
    // A later sighting that knows only the firmware (a journal read, say).
    HistoryDetector later;
    // The fields left at their defaults mean "not known" and must not wipe stored values. Firmware
    // goes from 1.07 to 1.08, while the module firmware, address and verification date stay. No
    // profile is passed either, so the last snapshot remains that of kT0.
    later.serial = "00000042";
    later.firmware = "1.08";
    later.lastSeen = kT0 + kDay;
    ASSERT_TRUE(history->RecordDetector(later));
    // A detector without a serial has nothing to be stored under and is refused; the count of 1 at
    // the end shows that it left no row.
    HistoryDetector empty;
    empty.lastSeen = kT0;
    EXPECT_FALSE(history->RecordDetector(empty));

    const auto stored = history->FindDetector("00000042");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->firstSeen, kT0);
    EXPECT_EQ(stored->lastSeen, kT0 + kDay);
    EXPECT_EQ(stored->firmware, "1.08");
    EXPECT_EQ(stored->devEui, "0011223344556677");
    EXPECT_EQ(stored->moduleFirmware, "2.01");
    EXPECT_EQ(stored->modbusAddress, 1);
    EXPECT_EQ(stored->verificationDate, 1'700'000'000u);
    const auto snapshot = history->LastSnapshot("00000042");
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->time, kT0);
    EXPECT_EQ(snapshot->profile, "[Common]\nTimezone=3\n");
    EXPECT_EQ(history->Detectors().size(), 1u);
}

TEST_F(ServiceHistoryTest, SensorsAreKeptPerChannelAndModule) {
    auto history = OpenHistory();
    ASSERT_TRUE(history);
    HistorySensor sensor;
    sensor.detectorSerial = "42";
    sensor.channel = 2;
    sensor.sensorType = "ЭХ";
    sensor.sensorSerial = "A1";
    sensor.substance = "CO";
    sensor.range = "0-500 мг/м3";
    sensor.lastSeen = kT0;
    ASSERT_TRUE(history->RecordSensor(sensor));
    // Same channel and same sensor serial, so this updates the first row: lastSeen moves to kT0 +
    // 10, firstSeen stays at kT0, and the cleared substance leaves "CO" in place.
    sensor.lastSeen = kT0 + 10;
    sensor.substance.clear();
    ASSERT_TRUE(history->RecordSensor(sensor));
    // Another module in the same channel gets a row of its own, and the row of A1 keeps its last
    // sighting at kT0 + 10.
    HistorySensor replaced = sensor;
    replaced.sensorSerial = "B7";
    replaced.lastSeen = kT0 + 20;
    ASSERT_TRUE(history->RecordSensor(replaced));

    const auto sensors = history->Sensors("42");
    ASSERT_EQ(sensors.size(), 2u);
    EXPECT_EQ(sensors[0].sensorSerial, "A1");
    EXPECT_EQ(sensors[0].substance, "CO");
    EXPECT_EQ(sensors[0].firstSeen, kT0);
    EXPECT_EQ(sensors[0].lastSeen, kT0 + 10);
    EXPECT_EQ(sensors[1].sensorSerial, "B7");
}

}  // namespace
}  // namespace kavrim::test
