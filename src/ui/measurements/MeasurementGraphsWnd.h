// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

#include "core/engine/EngineStates.h"
#include "core/records/DeviceState.h"
#include "core/records/MeasurementPoints.h"

namespace kavrim::ui {

class GraphWnd;

// The graphs of the measurements page: one pane per polled channel with the latest readings of
// that channel, in one row of up to four panes or, for five to eight channels, two rows of four.
// Each pane has an equal share of the area; the last pane of a row or a column takes what the
// division leaves. A pane stays empty while the link has failed and for a channel without a
// valid record or switched off.
class MeasurementGraphsWnd final : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kMaxPanes = 8;
    static constexpr int kPanesPerRow = 4;

    explicit MeasurementGraphsWnd(QWidget* parent = nullptr);

    // The panes for the detector's state and the latest points of the engine's point list
    // (oldest first, at most GraphWnd::kShownPointCount).
    void Show(const DeviceState& state, const SensorCalibrationLoopMeasurements& latest,
              LinkState linkState);

    int PaneCount() const { return paneCount_; }
    // Pane i (channel i); null beyond the panes shown.
    GraphWnd* Pane(int i) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetPaneCount(int count);
    void PlacePanes();

    std::array<GraphWnd*, kMaxPanes> panes_{};
    int paneCount_ = 0;
};

}  // namespace kavrim::ui
