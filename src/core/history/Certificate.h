// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device/VerificationDate.h"
#include "core/history/HistoryDates.h"
#include "core/history/HistoryRecords.h"

namespace kavrim {

class ServiceHistory;

// The content of a calibration certificate: one detector, one day, every calibration command
// sent to its sensors on that day. Plain values, filled from the service history, so that the
// window program's document and the command line's JSON say the same.

// One calibration command of a channel, in the order they were sent.
struct CertificatePoint {
    std::string point;     // "C1", "C2", "S1", "S2", "V1", "V2", "R0", "BB"
    double reference = 0;  // the reference gas concentration or signal sent
    // The sensor's concentration before the command and the first valid one after it.
    std::optional<double> asFound;
    std::optional<double> asLeft;
    bool ok = false;
    std::string failure;  // why not, when not ok
    HistoryTime time = 0;
    std::string technician;
};

// A calibrated channel and its sensor as the history knew them that day.
struct CertificateChannel {
    int channel = 0;  // 1..7
    std::string substance;
    std::string range;
    std::string units;
    std::string sensorType;
    std::string sensorSerial;
    std::vector<CertificatePoint> points;
    // The last command of each point answered ok.
    bool passed = false;
};

struct Certificate {
    std::string tool;  // the program's name
    std::string toolVersion;
    std::string detectorSerial;
    std::string firmware;
    // As the detector holds it; none when the history never read one.
    std::optional<std::uint32_t> verificationDate;
    CalendarDate day;                          // the calibrations' day, in local time
    std::vector<CertificateChannel> channels;  // by channel number
    // The technicians of that day's commands, each once, in the order they first appear.
    std::vector<std::string> technicians;
    int calibrationIntervalDays = 0;
    CalendarDate nextCalibrationDue;  // the day plus the interval

    // Every channel passed.
    bool Passed() const;
};

// The certificate of `calibrations` (those of one detector on `day`, in any order) with the
// detector and its sensors as the history holds them. The tool's name and version are the
// caller's to fill.
Certificate MakeCertificate(const HistoryDetector& detector,
                            const std::vector<HistorySensor>& sensors,
                            std::vector<CalibrationRecord> calibrations, const CalendarDate& day,
                            int calibrationIntervalDays);

// The certificate of a detector for `day`, or for the day of its latest calibration when no day
// is given. Nullopt with a message for the user in `error` when the history does not know the
// detector or holds no calibration of it on that day.
std::optional<Certificate> CertificateFromHistory(ServiceHistory& history,
                                                  const std::string& serial,
                                                  const std::optional<CalendarDate>& day,
                                                  int calibrationIntervalDays, std::string& error);

}  // namespace kavrim
