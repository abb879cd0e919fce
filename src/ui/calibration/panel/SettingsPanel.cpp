// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/panel/SettingsPanel.h"

namespace kavrim::ui {

SettingsPanel::SettingsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : LivePanel(context, host, parent) {}

}  // namespace kavrim::ui
