#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device/VerificationDate.h"

namespace kavrim {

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
    std::string failure;    // why not, when not ok
    std::int64_t time = 0;  // seconds since 1970-01-01 UTC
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

    bool Passed() const;
};

}  // namespace kavrim
