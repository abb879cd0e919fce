// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/calibration/panel/SettingsPanel.h"

namespace kavrim::ui {

// The settings panel of the sensor types that have no settings: only a centred text.
class IntdlgEmpty final : public SettingsPanel {
    Q_OBJECT

  public:
    IntdlgEmpty(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
