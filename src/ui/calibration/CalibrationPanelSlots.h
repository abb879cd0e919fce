// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

#include "core/sensors/SensorType.h"
#include "ui/calibration/panel/LivePanel.h"

namespace kavrim::ui {

// The three calibration panels of the calibration page's "calibration dialog place", in the
// order the page creates them: 0 CalibIntdlgCv, 1 CalibIntdlgSelectSemi, 2
// CalibIntdlgSelectTCatpwr.
inline constexpr int kCalibrationPanelSlotCount = 3;

// The slot of a sensor of `type`; -1 for the types without a calibration panel.
int CalibrationPanelSlot(SensorType type);

// The panel of `slot` (0..2), disabled and hidden, as a child of `parent`.
std::unique_ptr<LivePanel> MakeCalibrationPanel(int slot, Settings& context,
                                                CalibrationPageHost* host, QWidget* parent);

}  // namespace kavrim::ui
