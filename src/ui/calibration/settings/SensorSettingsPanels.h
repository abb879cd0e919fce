// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/calibration/settings/PolynomialRowsPanel.h"
#include "ui/calibration/settings/SettingRowsPanel.h"

namespace kavrim::ui {

// The settings panels that are only their rows (SettingRowTables.h), one class per sensor family
// as the calibration page's slots name them.

// Electrochemical sensors, with the polynomial of the electrochemical profile list.
class IntdlgElchem final : public PolynomialRowsPanel {
    Q_OBJECT

  public:
    IntdlgElchem(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// Oxygen sensors, with the polynomial of the oxygen profile list.
class IntdlgOksik final : public PolynomialRowsPanel {
    Q_OBJECT

  public:
    IntdlgOksik(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// Optical sensors: the lower explosive limit.
class IntdlgOpto final : public SettingRowsPanel {
    Q_OBJECT

  public:
    IntdlgOpto(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The "Параметры" tab of a semiconductor sensor.
class IntdlgSemi final : public SettingRowsPanel {
    Q_OBJECT

  public:
    IntdlgSemi(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// Thermocatalytic bridge sensors.
class IntdlgTCatBrdg final : public SettingRowsPanel {
    Q_OBJECT

  public:
    IntdlgTCatBrdg(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The "Параметры" tab of a thermocatalytic power-mode sensor.
class IntdlgTCatpwr final : public SettingRowsPanel {
    Q_OBJECT

  public:
    IntdlgTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
