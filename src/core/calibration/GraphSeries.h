// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/calibration/GraphGeometry.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim {

// Labels stand on the eleven grid rows: index 0 is the top edge, index 10 the bottom edge.
inline constexpr int kAxisLabelCount = GraphArea::kDivisions + 1;

// One slot of a pane, scaled for drawing: its own value axis over the common ten divisions.
struct GraphSeries {
    int id = -1;
    // Only a series with at least two valid values is drawn; otherwise it has no curve, no
    // labels and no legend entry and the rest of the fields mean nothing.
    bool drawn = false;
    double minimum = 0;  // of the valid values
    double maximum = 0;
    double axisMinimum = 0;  // the value at the bottom edge
    double step = 0;         // per division
    double pixelsPerUnit = 0;
    std::array<double, kAxisLabelCount> labelValues{};
    std::array<std::string, kAxisLabelCount> labelTexts{};
    std::string legend;

    // The pixel row of a value on this series' axis.
    int Y(double value, const GraphRect& inner) const;
};

GraphSeries ComputeGraphSeries(int id, const SensorCalibrationLoopMeasurements& points,
                               const GraphArea& area, std::string_view paneTitle);

}  // namespace kavrim
