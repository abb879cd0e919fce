// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "core/calibration/GraphPicture.h"
#include "core/calibration/GraphSeries.h"
#include "core/calibration/GraphSeriesTable.h"
#include "core/calibration/GraphTimeLabels.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim {

// Everything a graph pane knows and computes; the pane window only paints the picture.
//
// The owner fills the point list (usually with the latest 64 points of the engine's list, taken
// under the engine's data lock), chooses up to four series for the slots and asks for a
// recompute; the window reports its client size.
class GraphModel {
  public:
    static constexpr std::size_t kShownPointCount = 64;
    static constexpr int kNoTimeAxis = -1;

    using SlotIds = std::array<int, kGraphSlotCount>;

    // Series ids, the time step (milliseconds between points; 0 or less: no time axis). Slots
    // hold -1 when empty.
    void SetSeries(const SlotIds& ids, int timeStep);
    // Empties every slot; the time step stays.
    void ClearSeries();
    void SetSlot(int slot, int id);
    void SetTimeStep(int timeStep) { timeStep_ = timeStep; }
    void SetSingleColour(bool singleColour) { singleColour_ = singleColour; }
    // The points over the whole width, however few (see GraphPictureInput).
    void SetSpreadPoints(bool spread) { spreadPoints_ = spread; }
    void SetPaneTitle(std::string title) { paneTitle_ = std::move(title); }
    void SetClientSize(int width, int height);

    SensorCalibrationLoopMeasurements& Points() { return points_; }
    const SensorCalibrationLoopMeasurements& Points() const { return points_; }
    // Replaces the point list with the last `count` points of `source`, oldest first.
    void TakeLastPoints(const SensorCalibrationLoopMeasurements& source,
                        std::size_t count = kShownPointCount);

    // Scales the four slots, places the time marks and draws the picture anew.
    void Recompute(const GraphTextMeasurer& measurer);

    const SlotIds& Slots() const { return slots_; }
    int TimeStep() const { return timeStep_; }
    bool SingleColour() const { return singleColour_; }
    const std::string& PaneTitle() const { return paneTitle_; }
    const GraphArea& Area() const { return area_; }
    const std::array<GraphSeries, kGraphSlotCount>& Series() const { return series_; }
    const GraphTimeLabels& TimeLabels() const { return timeLabels_; }
    const GraphPicture& Picture() const { return picture_; }

  private:
    SensorCalibrationLoopMeasurements points_;
    SlotIds slots_{kNoGraphSeries, kNoGraphSeries, kNoGraphSeries, kNoGraphSeries};
    int timeStep_ = kNoTimeAxis;
    bool singleColour_ = false;
    bool spreadPoints_ = false;
    std::string paneTitle_;
    GraphArea area_ = GraphArea::FromClientSize(0, 0);

    std::array<GraphSeries, kGraphSlotCount> series_{};
    GraphTimeLabels timeLabels_;
    GraphPicture picture_;
};

}  // namespace kavrim
