// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphModel.h"

#include <algorithm>

#include "core/calibration/GraphPictureBuilder.h"

namespace kavrim {

// Keeps a pane's inputs and derives its picture from them on demand. The setters and
// TakeLastPoints only store what they are given, so the picture stays as it was until Recompute
// runs. Recompute scales the series and places the time labels first, because the picture is built
// from both.
void GraphModel::SetSeries(const SlotIds& ids, int timeStep) {
    slots_ = ids;
    timeStep_ = timeStep;
}

void GraphModel::ClearSeries() {
    slots_.fill(kNoGraphSeries);
}

void GraphModel::SetSlot(int slot, int id) {
    if (slot >= 0 && slot < kGraphSlotCount) {
        slots_[static_cast<std::size_t>(slot)] = id;
    }
}

void GraphModel::SetClientSize(int width, int height) {
    area_ = GraphArea::FromClientSize(width, height);
}

void GraphModel::TakeLastPoints(const SensorCalibrationLoopMeasurements& source,
                                std::size_t count) {
    // The list is emptied before copying, so the source must not be this model's own list.
    points_.Clear();
    // With 100 source points and a count of 64 the copy starts at index 36; the min keeps the
    // unsigned subtraction from wrapping when the source holds fewer.
    const std::size_t first = source.Size() - std::min(count, source.Size());
    for (std::size_t i = first; i < source.Size(); ++i) {
        points_.Append(source[i]);
    }
}

void GraphModel::Recompute(const GraphTextMeasurer& measurer) {
    for (std::size_t slot = 0; slot < series_.size(); ++slot) {
        series_[slot] = ComputeGraphSeries(slots_[slot], points_, area_, paneTitle_);
    }
    timeLabels_ = ComputeGraphTimeLabels(points_.Size(), timeStep_, area_.inner);
    picture_ = BuildGraphPicture(
        {area_, series_, timeLabels_, points_, singleColour_, spreadPoints_}, measurer);
}

}  // namespace kavrim
