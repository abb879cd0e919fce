// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/SettingsPanelSlots.h"

#include <array>
#include <stdexcept>

#include "ui/calibration/IntdlgEmpty.h"
#include "ui/calibration/settings/SensorSettingsPanels.h"
#include "ui/calibration/settings/TabbedSettingsHolder.h"

namespace kavrim::ui {
namespace {

using PanelMaker = std::unique_ptr<SettingsPanel> (*)(Settings&, CalibrationPageHost*, QWidget*);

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

// SensorType 0..12 → slot.
constexpr std::array<int, 13> kSlotOfType = {{
    6,  // OptoDyn
    6,  // OptoMIP
    0,  // Elchem
    1,  // Oksik
    2,  // SemiCycl
    4,  // Semi
    3,  // TcatBrdg
    5,  // TcatPWR
    2,  // CondTerm
    2,  // CondConv
    2,  // PID
    6,  // MIPEX
    2,  // Other
}};

}  // namespace

int SettingsPanelSlot(SensorType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kSlotOfType.size() ? kSlotOfType[index] : kEmptySettingsSlot;
}

std::unique_ptr<SettingsPanel> MakeSettingsPanel(int slot, Settings& context,
                                                 CalibrationPageHost* host, QWidget* parent) {
    if (slot < 0 || slot >= kSettingsPanelSlotCount) {
        throw std::out_of_range("settings panel slot");
    }
    auto panel = kMakers[static_cast<std::size_t>(slot)](context, host, parent);
    panel->setEnabled(false);
    panel->hide();
    return panel;
}

}  // namespace kavrim::ui
