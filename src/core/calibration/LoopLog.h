// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/base/OutputFile.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim {

// Point value `slot` (0..17, 20..31) in the loop file's format for it, with "." as the decimal
// separator; empty when the value is not valid.
std::string LoopValueText(const SensorCalibrationLoopMeasurementsPoint& point, std::size_t slot);

// One line of the loop file ("looplog.csv", no header), without the line end: the local time,
// then ";" and a field for each of the point's values 0..17 and 20..31, empty when the value is
// not valid, else the value in its own format with "," as the decimal separator.
std::string FormatLoopLogLine(std::time_t when,
                              const SensorCalibrationLoopMeasurementsPoint& point);

// The loop file of the calibration loop: opened by a loop request that asks to write (created
// anew), written by the loop, one CR LF line per point. Others may read it while it is open.
class LoopLogFile {
  public:
    // Creates or empties the file; false when it cannot, and the file stays closed.
    bool Open(const std::string& path) { return file_.Open(path, OpenMode::kCreate); }
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    // False when the file is closed or the line could not be written.
    bool Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point);
    // Appends a line made by FormatLoopLogLine (without the line end).
    bool WriteLine(std::string_view line);

  private:
    OutputFile file_;
};

}  // namespace kavrim
