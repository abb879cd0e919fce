// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibrationPanelSlots.h"

#include <stdexcept>

#include "core/sensors/SensorTypeTraits.h"
#include "ui/calibration/CalibPointPanels.h"
#include "ui/calibration/CalibSelectHolder.h"

namespace kavrim::ui {

// The slot is a property of the type, read from its traits. Check for -1 before passing the result
// to MakeCalibrationPanel, which throws on it.
int CalibrationPanelSlot(SensorType type) {
    return TraitsOf(type).calibrationPanel;
}

std::unique_ptr<LivePanel> MakeCalibrationPanel(int slot, Settings& context,
                                                CalibrationPageHost* host, QWidget* parent) {
    std::unique_ptr<LivePanel> panel;
    switch (slot) {
        case 0:
            panel = std::make_unique<CalibIntdlgCv>(context, host, parent);
            break;
        case 1:
            panel = std::make_unique<CalibIntdlgSelectSemi>(context, host, parent);
            break;
        case 2:
            panel = std::make_unique<CalibIntdlgSelectTCatpwr>(context, host, parent);
            break;
        default:
            throw std::out_of_range("calibration panel slot");
    }
    // An explicit hide() keeps the panel out of sight when its parent is shown later. The panel
    // has a Qt parent as well as the returned pointer, so the pointer must release it before the
    // parent is destroyed.
    panel->setEnabled(false);
    panel->hide();
    return panel;
}

}  // namespace kavrim::ui
