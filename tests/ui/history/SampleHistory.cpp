// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/SampleHistory.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/settings/HistorySettings.h"
#include "ui/page/Settings.h"

namespace kavrim::ui::test {

// Seeds a history database for tests: one helper points the stored settings at a file and opens a
// connection to it, and the other two write a detector with its sensor and pairs of calibrations
// through a connection the caller passes. The serial the caller gives, channel 2 and sensor serial
// S-22 are repeated in the sensor and calibration records, so these must stay equal. Times are
// whole seconds counted from the system clock's epoch.
HistoryTime Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<ServiceHistory> UseHistoryFile(Settings& context, const std::string& path) {
    // The program records into the file its context opened; the window reads that one.
    const std::string file =
        context.History() != nullptr ? context.History()->File().string() : path;
    HistorySettings settings = ReadHistorySettings(context.Store());
    settings.database = file;
    // Read, changed and written back whole, so the other history settings stay as they were
    // stored.
    WriteHistorySettings(context.Store(), settings);
    std::string error;
    std::unique_ptr<ServiceHistory> history = ServiceHistory::Open(file, error);
    // A non-fatal check: on failure the null pointer still goes back to the caller, who must test
    // it before use.
    EXPECT_TRUE(history) << error;
    return history;
}

void RecordSampleDetector(ServiceHistory& history, const std::string& serial,
                          HistoryTime verifiedAgo) {
    HistoryDetector detector;
    detector.serial = serial;
    detector.firmware = "3.12";
    detector.devEui = "70B3D57ED0001234";
    // The detector keeps the start of the day counted in UTC.
    detector.verificationDate = static_cast<std::uint32_t>((Now() - verifiedAgo) / kDay * kDay);
    detector.firstSeen = Now() - 400 * kDay;
    detector.lastSeen = Now() - 60;
    // A failed ASSERT leaves only this function, so the sensor is not recorded but the calling
    // test runs on.
    ASSERT_TRUE(history.RecordDetector(detector, std::string("[Device]\nDevicePort=1502\n")));
    HistorySensor sensor;
    sensor.detectorSerial = serial;
    sensor.channel = 2;
    sensor.sensorType = "ТК";
    sensor.sensorSerial = "S-22";
    sensor.substance = "CH4";
    sensor.range = "0.0-100.0 %НКПР";
    sensor.firstSeen = detector.firstSeen;
    sensor.lastSeen = detector.lastSeen;
    ASSERT_TRUE(history.RecordSensor(sensor));
}

void RecordCalibrationPair(ServiceHistory& history, const std::string& serial, HistoryTime time,
                           double v1, double v2, double c2) {
    for (const bool second : {false, true}) {
        CalibrationRecord c;
        c.detectorSerial = serial;
        c.channel = 2;
        c.sensorType = "ТК";
        c.sensorSerial = "S-22";
        c.point = second ? "C2" : "C1";
        c.value = second ? c2 : 0;
        c.ok = true;
        c.time = time + (second ? 60 : 0);
        c.technician = "Петров";
        c.asFound = CalibrationSide{second ? c2 - 3 : 0.4, {}};
        // With v1 = 0.4, v2 = 2.0 and c2 = 50, C1 stores V1 0.4 and C1 0, C2 stores V2 2.0 and C2
        // 50, which gives 50 / 1.6 = 31.25.
        c.asLeft = CalibrationSide{
            second ? c2 : 0.0,
            {{second ? "V2" : "V1", second ? v2 : v1}, {second ? "C2" : "C1", second ? c2 : 0}}};
        ASSERT_TRUE(history.RecordCalibration(c)) << history.LastError();
    }
}

}  // namespace kavrim::ui::test
