// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim::ui {

// What a child panel or dialog of the calibration page may ask of the page. The page carries out
// each call at the next turn of the event loop, never inside the caller's own handler, so a panel
// may call it from anywhere. A panel made without a host (null) asks nothing.
class CalibrationPageHost {
  public:
    virtual ~CalibrationPageHost() = default;

    // Build the loop request anew and hand it to the engine (after a panel's operation failed to
    // start, so the loop the operation would have stopped goes on).
    virtual void ResendLoopRequest() = 0;
    // The choice of an additional-parameters dialog changed: rebuild and send the loop request,
    // and/or recompute the graph's series.
    virtual void ExtrasChanged(bool rebuildRequest, bool recomputeSeries) = 0;
    // A panel that polls the sensor itself became active: the page's own polling of the
    // concentration and of the extra values is switched off.
    virtual void PidPanelActivated() = 0;
    // Show the graph window of the sensor's internal log.
    virtual void ShowIntlogGraph() = 0;
};

}  // namespace kavrim::ui
