// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "core/calibration/GraphTextMeasurer.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim::test {

inline std::size_t CodePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Every character 6 pixels wide in the normal font and 7 in the bold one, so a test sees which
// font a text was measured in; both 11 pixels high.
class FixedWidthMeasurer : public GraphTextMeasurer {
  public:
    static constexpr int kNormalWidth = 6;
    static constexpr int kBoldWidth = 7;
    static constexpr int kHeight = 11;

    TextExtent Measure(std::string_view text, GraphFont font) const override {
        const int perCharacter = font == GraphFont::kBold ? kBoldWidth : kNormalWidth;
        return {static_cast<int>(CodePoints(text)) * perCharacter, kHeight};
    }
};

// A point list with one series filled: a value per point, nothing for an invalid point.
inline void AddSeries(SensorCalibrationLoopMeasurements& points, std::size_t slot,
                      const std::vector<std::optional<float>>& values) {
    std::vector<SensorCalibrationLoopMeasurementsPoint> copy(points.Points().begin(),
                                                             points.Points().end());
    copy.resize(std::max(copy.size(), values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]) {
            copy[i].SetFloat(slot, *values[i]);
        }
    }
    points.Clear();
    for (const SensorCalibrationLoopMeasurementsPoint& point : copy) {
        points.Append(point);
    }
}

inline SensorCalibrationLoopMeasurements PointsOf(std::size_t slot,
                                                  const std::vector<std::optional<float>>& values) {
    SensorCalibrationLoopMeasurements points;
    AddSeries(points, slot, values);
    return points;
}

// `count` points of one series rising evenly from `first` to `last`.
inline std::vector<std::optional<float>> Ramp(std::size_t count, float first, float last) {
    std::vector<std::optional<float>> values;
    for (std::size_t i = 0; i < count; ++i) {
        const float share = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
        values.emplace_back(first + (last - first) * share);
    }
    return values;
}

}  // namespace kavrim::test
