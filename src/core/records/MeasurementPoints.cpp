// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/records/MeasurementPoints.h"

namespace kavrim {

// Tells whether one of the channel slots, 20 to 31, is marked valid, and keeps the point list
// bounded.
bool SensorCalibrationLoopMeasurementsPoint::AnyChannelValid() const {
    for (std::size_t i = 0; i < kPointChannelCount; ++i) {
        if (valid[kPointChannelBegin + i]) {
            return true;
        }
    }
    return false;
}

void SensorCalibrationLoopMeasurements::Append(
    const SensorCalibrationLoopMeasurementsPoint& point) {
    points_.push_back(point);
    // A push at 1000 points makes 1001, so one is dropped.
    while (points_.size() > kMaxPoints) {
        points_.pop_front();
    }
}

}  // namespace kavrim
