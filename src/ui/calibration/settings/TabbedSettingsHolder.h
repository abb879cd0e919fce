// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>

#include "ui/calibration/panel/SettingsPanel.h"

namespace kavrim::ui {

// The holder of a heated sensor's two panels in the calibration page's "dialog place": tab
// "Параметры" with the settings panel and tab "Настройка ПИД" with the PID and log panel. Only
// the panel of the selected tab is shown, so only it is live while the holder is; the selected
// tab stays as the user left it while the page hides and shows the holder.
class TabbedSettingsHolder : public SettingsPanel {
    Q_OBJECT

  public:
    static constexpr int kTabs = 1101;

    QTabWidget& Tabs() const { return *tabs_; }
    SettingsPanel& SettingsTab() const { return *settings_; }
    SettingsPanel& PidTab() const { return *pid_; }

    // Room for the taller of the two tabs' panels, and the tabs around it.
    QSize NeededSize(int columns) const override;
    void SetColumns(int columns) override;

  protected:
    // The holder takes the two panels as its tabs' pages.
    TabbedSettingsHolder(Settings& context, CalibrationPageHost* host, QWidget* parent,
                         SettingsPanel* settingsPanel, SettingsPanel* pidPanel);

  private:
    QTabWidget* tabs_;
    SettingsPanel* settings_;
    SettingsPanel* pid_;
};

// A semiconductor sensor: IntdlgSemi and IntdlgSemiLog.
class IntdlgSelectSemi final : public TabbedSettingsHolder {
    Q_OBJECT

  public:
    IntdlgSelectSemi(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// A thermocatalytic power-mode sensor: IntdlgTCatpwr and IntdlgTCatpwrLog.
class IntdlgSelectTCatpwr final : public TabbedSettingsHolder {
    Q_OBJECT

  public:
    IntdlgSelectTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
