// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/SensorSettingsPanels.h"

#include "ui/calibration/settings/SettingRowTables.h"

namespace kavrim::ui {

IntdlgElchem::IntdlgElchem(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : PolynomialRowsPanel(context, host, parent, ElchemRows(), PolyProfileList::kLmp) {}

IntdlgOksik::IntdlgOksik(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : PolynomialRowsPanel(context, host, parent, OksikRows(), PolyProfileList::kOksikLmp) {}

IntdlgOpto::IntdlgOpto(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : SettingRowsPanel(context, host, parent, OptoRows()) {}

IntdlgSemi::IntdlgSemi(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : SettingRowsPanel(context, host, parent, SemiRows()) {}

IntdlgTCatBrdg::IntdlgTCatBrdg(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : SettingRowsPanel(context, host, parent, TCatBrdgRows()) {}

IntdlgTCatpwr::IntdlgTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : SettingRowsPanel(context, host, parent, TCatpwrRows()) {}

}  // namespace kavrim::ui
