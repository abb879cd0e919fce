// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/records/MeasurementPoints.h"
#include "core/sensorproto/SensorIntlog.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensors/SensorType.h"

namespace kavrim {

// What the internal-log graph draws: one point per log record, the graph series of the logged
// quantities and the time between two records.
struct IntlogGraph {
    SensorCalibrationLoopMeasurements points;
    std::array<int, 4> seriesIds{-1, -1, -1, -1};
    int timeStep = -1;  // ms; -1: no time axis
};

// The graph series that draws a logged quantity of this sensor type; none for a code without
// one.
std::optional<int> IntlogSeriesOfCode(SensorType type, std::int64_t code);

// The graph of a log: empty (every series -1, no step) when the log has at most one record, the
// sensor's type text or its log parameters are not valid, or no parameter has a series. The k-th
// series found takes its values from the k-th text of each record (an empty text is no value).
// The point list keeps its most recent points, so a longer log shows its last
// SensorCalibrationLoopMeasurements::kMaxPoints records.
IntlogGraph BuildIntlogGraph(const SensorIntlog& log, const SensorState& sensor);

}  // namespace kavrim
