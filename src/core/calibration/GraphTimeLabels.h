// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/calibration/GraphGeometry.h"

namespace kavrim {

// The marks of the time axis: every `pointsPerLabel`-th point gets a vertical line and the time
// since the first point.
struct GraphTimeLabels {
    std::int64_t pointsPerLabel = 0;
    std::int64_t timePerLabel = 0;  // milliseconds
    std::vector<int> positions;     // pixel columns, one per label
    std::vector<std::string> texts;

    std::size_t Count() const { return texts.size(); }
};

// No marks when the time step (milliseconds between points) is 0 or less, with fewer than two
// points, or when the inner width has room for none (a mark needs 100 pixels, and one is kept
// free). Otherwise as many marks as fit, at least 100 pixels apart, spaced by a step multiplier
// (1, 2, ..., 9, 10, 20, ...) of points; "300мс", or "3с" when every mark is on a whole second.
GraphTimeLabels ComputeGraphTimeLabels(std::size_t pointCount, int timeStep,
                                       const GraphRect& inner);

}  // namespace kavrim
