// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>

#include "core/base/ByteOrder.h"

namespace kavrim {

// Value slots of a point: 0..19 sensor values of the calibration loop, 20..31 channel readings,
// 32..38 environment values. The slot is also the graph series.
enum PointSlot : std::size_t {
    kPointSensorValuesBegin = 0,
    kPointChannelBegin = 20,
    kPointChannelCount = 12,
    kPointTemperature = 32,
    kPointHumidity = 33,
    kPointPressure = 34,
    kPointBatteryState = 35,        // an integer in the value slot
    kPointBatteryCharge = 36,       // an integer in the value slot
    kPointBatteryVoltage = 37,      // mV, float
    kPointBatteryTemperature = 38,  // degrees Celsius, float
    kPointSlotCount = 39,
};

struct SensorCalibrationLoopMeasurementsPoint {
    std::array<std::uint32_t, kPointSlotCount> values{};  // float bits or integers, per slot
    std::array<bool, kPointSlotCount> valid{};

    float Float(std::size_t slot) const { return FloatFromBits(values[slot]); }
    std::int32_t Integer(std::size_t slot) const { return static_cast<std::int32_t>(values[slot]); }
    void SetFloat(std::size_t slot, float value) {
        values[slot] = BitsFromFloat(value);
        valid[slot] = true;
    }
    void SetInteger(std::size_t slot, std::int32_t value) {
        values[slot] = static_cast<std::uint32_t>(value);
        valid[slot] = true;
    }
    bool AnyChannelValid() const;
};

// The point list of measurement polling and the calibration loop: at most 1000 points, the
// oldest dropped first.
class SensorCalibrationLoopMeasurements {
  public:
    static constexpr std::size_t kMaxPoints = 1000;

    void Append(const SensorCalibrationLoopMeasurementsPoint& point);
    void Clear() { points_.clear(); }
    std::size_t Size() const { return points_.size(); }
    bool Empty() const { return points_.empty(); }
    const SensorCalibrationLoopMeasurementsPoint& operator[](std::size_t i) const {
        return points_[i];
    }
    const std::deque<SensorCalibrationLoopMeasurementsPoint>& Points() const { return points_; }

  private:
    std::deque<SensorCalibrationLoopMeasurementsPoint> points_;
};

}  // namespace kavrim
