// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/base/OutputFile.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim {

// The header line of the measurement log, without the line end (UTF-8).
std::string MeasurementLogHeader();
// One log line for a polled point, without the line end (UTF-8): local time, the seven channel
// values ("%.04f" when valid), temperature, humidity, pressure, battery state text, voltage and
// battery temperature, each only when valid.
std::string FormatMeasurementLogLine(std::time_t when,
                                     const SensorCalibrationLoopMeasurementsPoint& point);
// Whether the point makes a log line: a channel value or the environment is present.
bool IsLoggedMeasurement(const SensorCalibrationLoopMeasurementsPoint& point);

// The measurement log file ("melog.csv"): Windows-1251, CR LF, ";" separated. Written by the
// polling loop; other writers are kept out while it is open.
class MeasurementLog {
  public:
    // Creates or truncates the file and writes the header; false when it cannot, and the file
    // stays closed.
    [[nodiscard]] bool Open(const std::string& path);
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    // Appends the point's line when it makes one (IsLoggedMeasurement). False when the file is
    // open and the line could not be written.
    bool Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point);
    // Appends a line made by FormatMeasurementLogLine (UTF-8, without the line end). False when
    // the file is closed or the line could not be written.
    bool WriteLine(std::string_view utf8);

  private:
    OutputFile file_;
};

}  // namespace kavrim
