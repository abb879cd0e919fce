// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/history/HistoryRecords.h"

namespace kavrim::test {

// A calibration of channel 1 at `time`, for the history tests.
inline CalibrationRecord SampleCalibration(std::string serial, std::string point, HistoryTime time,
                                           CalibrationSide found = {}, CalibrationSide left = {}) {
    CalibrationRecord c;
    c.detectorSerial = std::move(serial);
    c.channel = 1;
    c.sensorType = "ЭХ";
    c.sensorSerial = "S-100";
    c.point = std::move(point);
    c.value = 20.0;
    c.ok = true;
    c.time = time;
    c.technician = "Петров";
    c.asFound = std::move(found);
    c.asLeft = std::move(left);
    return c;
}

}  // namespace kavrim::test
