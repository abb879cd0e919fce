// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphValue.h"

#include <cmath>

#include "core/calibration/GraphSeriesTable.h"

namespace kavrim {

// Reads one slot of a point as a number for the graph. The id is checked before it indexes the
// valid flags, and the flag before the stored value is read, so a bad id simply yields nothing.
std::optional<double> GraphValue(const SensorCalibrationLoopMeasurementsPoint& point, int id) {
    if (!IsGraphSeries(id)) {
        return std::nullopt;
    }
    const auto slot = static_cast<std::size_t>(id);
    if (!point.valid[slot]) {
        return std::nullopt;
    }
    if (slot == kPointBatteryState || slot == kPointBatteryCharge) {
        return static_cast<double>(point.Integer(slot));
    }
    const double value = point.Float(slot);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace kavrim
