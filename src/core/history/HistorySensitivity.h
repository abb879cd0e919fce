// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "core/history/HistoryRecords.h"

namespace kavrim {

// Per sensor (channel, type, serial), its sensitivity (C2 - C1) / (V2 - V1) after each good
// calibration at which all four point values are known: the values carried over from the
// calibrations before, then what this one found and left. `calibrations` in any order; the
// result by channel, each sensor's points oldest first.
std::vector<SensorSensitivity> SensitivityOver(const std::vector<CalibrationRecord>& calibrations);

}  // namespace kavrim
