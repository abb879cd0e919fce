// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/records/MeasurementPoints.h"

namespace kavrim {

// The value a point carries for a graph series, or nothing when the point has none for it.
//
// Every slot is read as the float it holds, except the battery state and charge (35, 36), which
// polling stores as integers: read as float bits they would be meaningless subnormal numbers, so
// the graph takes the integer. (No pane graphs them today; the measurement panes draw 20..31.)
//
// A NaN or an infinity counts as no value: it breaks the curve and takes no part in the
// minimum and maximum, so every axis and pixel computation works on finite numbers.
std::optional<double> GraphValue(const SensorCalibrationLoopMeasurementsPoint& point, int id);

}  // namespace kavrim
