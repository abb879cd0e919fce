// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "core/calibration/GraphPicture.h"
#include "core/calibration/GraphSeries.h"
#include "core/calibration/GraphTimeLabels.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim {

struct GraphPictureInput {
    const GraphArea& area;
    const std::array<GraphSeries, kGraphSlotCount>& series;
    const GraphTimeLabels& timeLabels;
    const SensorCalibrationLoopMeasurements& points;
    bool singleColour = false;
    // The points spread over the whole width, however few (a trend of a few values); otherwise
    // the width holds at least 64 points and a short list starts at the left.
    bool spreadPoints = false;
};

// Draws a pane in this order: white background; the nine inner grid rows, each followed by the
// labels of the drawn slots on it (slot 0 above the row and slot 1 below it at the left edge,
// slots 2 and 3 likewise at the right edge); the time marks; the legend line (bold in the
// single-colour style); the curves of the drawn slots; the frame of the inner rectangle. Every
// text lies wholly inside the frame: a value label, time mark (with its line) or legend entry
// that would reach into or past it is left out, never drawn cut by the pane's edge.
GraphPicture BuildGraphPicture(const GraphPictureInput& input, const GraphTextMeasurer& measurer);

}  // namespace kavrim
