// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/SettingsPanelSlots.h"

#include <array>
#include <stdexcept>

#include "core/sensors/SensorTypeTraits.h"
#include "ui/calibration/IntdlgEmpty.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/calibration/settings/TabbedSettingsHolder.h"

namespace kavrim::ui {
namespace {

using PanelMaker = std::unique_ptr<SettingsPanel> (*)(Settings&, CalibrationPageHost*, QWidget*);

// Creates settings panels by slot number through a table of maker functions. This template gives
// each panel class a maker of the same signature, so the table can hold them all; an entry's
// position is its slot.
template <typename Panel>
std::unique_ptr<SettingsPanel> Make(Settings& context, CalibrationPageHost* host, QWidget* parent) {
    return std::make_unique<Panel>(context, host, parent);
}

// One maker a slot.
constexpr std::array<PanelMaker, kSettingsPanelSlotCount> kMakers = {{
    Make<IntdlgElchem>,
    Make<IntdlgOksik>,
    Make<IntdlgEmpty>,
    Make<IntdlgTCatBrdg>,
    Make<IntdlgSelectSemi>,
    Make<IntdlgSelectTCatpwr>,
    Make<IntdlgOpto>,
}};

}  // namespace

int SettingsPanelSlot(SensorType type) {
    return TraitsOf(type).settingsPanel;
}

std::unique_ptr<SettingsPanel> MakeSettingsPanel(int slot, Settings& context,
                                                 CalibrationPageHost* host, QWidget* parent) {
    if (slot < 0 || slot >= kSettingsPanelSlotCount) {
        throw std::out_of_range("settings panel slot");
    }
    // The parent also owns the panel as a Qt child, so the returned pointer must be destroyed or
    // released before the parent goes.
    auto panel = kMakers[static_cast<std::size_t>(slot)](context, host, parent);
    // Disabled and hidden explicitly, the panel stays not live until it is both enabled and shown
    // itself; doing so to the parent is not enough.
    panel->setEnabled(false);
    panel->hide();
    return panel;
}

}  // namespace kavrim::ui
