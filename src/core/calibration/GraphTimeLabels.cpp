// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphTimeLabels.h"

#include "core/calibration/StepMultipliers.h"

namespace kavrim {
namespace {

// Places the marks of the time axis. ComputeGraphTimeLabels works out how many marks the width has
// room for, widens the number of points per mark until the marks are both few enough and far
// enough apart, then fills the parallel lists of columns and texts.
constexpr int kLabelSpacing = 100;  // pixels
constexpr std::int64_t kMillisecondsPerSecond = 1000;

std::string TimeText(std::int64_t milliseconds, bool wholeSeconds) {
    if (wholeSeconds) {
        return std::to_string(milliseconds / kMillisecondsPerSecond) + "с";
    }
    return std::to_string(milliseconds) + "мс";
}

}  // namespace

GraphTimeLabels ComputeGraphTimeLabels(std::size_t pointCount, int timeStep,
                                       const GraphRect& inner) {
    GraphTimeLabels labels;
    if (timeStep <= 0 || pointCount < 2) {
        return labels;
    }
    const int width = inner.Width();
    // One mark's width stays free: 650 pixels give room for 5 marks, 199 pixels for none.
    const int room = width / kLabelSpacing - 1;
    if (room < 1) {
        return labels;
    }
    const double spacing = PointSpacing(width, pointCount);
    const auto points = static_cast<std::int64_t>(pointCount);

    // The count only falls as the multiplier grows and reaches 0 once it passes the point count,
    // so the loop ends.
    StepMultipliers multipliers;
    std::int64_t pointsPerLabel = 1;
    std::int64_t count = points;
    // With 120 points 5 pixels apart and room for 5, 20 points per mark are wide enough but give 6
    // marks; 30 give 4 marks, 150 pixels apart.
    while (count > room ||
           IntegerPart(static_cast<double>(pointsPerLabel) * spacing) < kLabelSpacing) {
        multipliers.Advance();
        pointsPerLabel = static_cast<std::int64_t>(multipliers.Value());
        count = points / pointsPerLabel;
        if (count == 0) {
            break;
        }
    }
    labels.pointsPerLabel = pointsPerLabel;
    labels.timePerLabel = pointsPerLabel * timeStep;
    // Every mark is a multiple of the first, so if the first is a whole second, all are.
    const bool wholeSeconds = labels.timePerLabel % kMillisecondsPerSecond == 0;
    for (std::int64_t i = 1; i <= count; ++i) {
        // Computed from the left edge each time, so truncation does not add up from mark to mark.
        labels.positions.push_back(
            IntegerPart(inner.left + static_cast<double>(pointsPerLabel) * spacing * i));
        labels.texts.push_back(TimeText(i * labels.timePerLabel, wholeSeconds));
    }
    return labels;
}

}  // namespace kavrim
