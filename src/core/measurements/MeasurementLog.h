#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "core/records/MeasurementPoints.h"

namespace kavrim {

// The header line of the measurement log, without the line end (UTF-8).
std::string MeasurementLogHeader();
// One log line for a polled point, without the line end (UTF-8): local time, the seven channel
// values ("%.04f" when valid), temperature, humidity, pressure, battery state text, voltage and
// battery temperature, each only when valid.
std::string FormatMeasurementLogLine(std::time_t when,
                                     const SensorCalibrationLoopMeasurementsPoint& point);

// The measurement log file ("melog.csv"): Windows-1251, CR LF, ";" separated. Written by the
// polling loop under the engine's data lock; other writers are kept out while it is open.
class MeasurementLog {
  public:
    MeasurementLog() = default;
    ~MeasurementLog() { Close(); }
    MeasurementLog(const MeasurementLog&) = delete;
    MeasurementLog& operator=(const MeasurementLog&) = delete;

    // Creates or truncates the file and writes the header; false when it cannot.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // Appends the point's line when a channel value or the environment is present.
    void Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point);

  private:
    void WriteLine(const std::string& utf8);

    std::FILE* file_ = nullptr;
};

}  // namespace kavrim
