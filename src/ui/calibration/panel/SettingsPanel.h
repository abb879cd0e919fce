// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/calibration/panel/LivePanel.h"

namespace kavrim::ui {

// The base of the settings panels that share the calibration page's "dialog place", one for each
// family of sensor types. The page only places a panel, shows or hides it and enables or disables
// it; the panel listens to the engine while it is live (LivePanel) and closes its own popups when
// it stops being live.
class SettingsPanel : public LivePanel {
    Q_OBJECT

  public:
    SettingsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
