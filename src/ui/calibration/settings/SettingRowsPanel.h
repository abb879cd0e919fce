// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "ui/calibration/panel/SettingsPanel.h"
#include "ui/calibration/settings/SettingRowSet.h"

namespace kavrim::ui {

// A settings panel made of rows (SettingRowSet) in a group box "Настройки": while it is live it
// shows the sensor's values as the engine last read them and enables its commands by the
// engine's state. A panel with more than rows adds its controls under them.
class SettingRowsPanel : public SettingsPanel {
    Q_OBJECT

  public:
    static constexpr int kGroupBox = 1;

  protected:
    // `extra` controls stand under the rows: their y counts from the rows' bottom.
    SettingRowsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                     std::span<const SettingRow> rows, std::span<const ControlSpec> extra = {});

    void BecomeLive() override;
    void OnNotification(const Notification& notification) override;

    SettingRowSet& Rows() { return *rows_; }

  private:
    std::unique_ptr<SettingRowSet> rows_;
};

}  // namespace kavrim::ui
