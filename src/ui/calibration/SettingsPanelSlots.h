// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <memory>

#include "core/sensors/SensorType.h"
#include "ui/calibration/panel/SettingsPanel.h"

namespace kavrim::ui {

// The seven settings panels of the calibration page's "dialog place", in the order the page
// creates them: 0 Elchem, 1 Oksik, 2 Empty, 3 TCatBrdg, 4 SelectSemi, 5 SelectTCatpwr, 6 Opto.
inline constexpr int kSettingsPanelSlotCount = 7;
inline constexpr int kEmptySettingsSlot = 2;

// The slot whose panel a sensor of `type` gets; every type has one (Other the empty panel).
int SettingsPanelSlot(SensorType type);

// The panel of `slot` (0..6), disabled and hidden, as a child of `parent`.
std::unique_ptr<SettingsPanel> MakeSettingsPanel(int slot, Settings& context,
                                                 CalibrationPageHost* host, QWidget* parent);

}  // namespace kavrim::ui
