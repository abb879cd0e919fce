// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/records/DeviceState.h"
#include "core/sensorproto/SensorState.h"

namespace kavrim {

// What the sensor parameter page shows of the last reads.

// Column 3 of the sensor parameter grid (rows of SensorProfileGrid.h): row 1 the analyte code
// and row 3 the unit the sensor reported (when valid); rows 5-13 from the record of channel
// 0..6 when the detector's DeviceState marks it valid, else empty. Absent thresholds read
// "не установлен".
std::string SensorReadValueText(int row, const SensorState& sensor, const DeviceState& device,
                                int channel);

// The read-back grid beside it: a title row, then the sensor type, V1 (or S1 when V1 is not
// valid), C1, V2 (or S2), C2 and the resolution (C2 - C1) / (V2 - V1), "%f", when all four of
// V1, V2, C1 and C2 are valid and V2 differs from V1.
struct SensorReadBackRow {
    std::string_view label;
    std::string value;
    bool title = false;
};
inline constexpr std::size_t kSensorReadBackRows = 7;
std::array<SensorReadBackRow, kSensorReadBackRows> SensorReadBackRows(const SensorState& sensor);

}  // namespace kavrim
