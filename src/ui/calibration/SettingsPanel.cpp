/*
 * Passes its constructor arguments on to LivePanel and adds nothing else.
 */
#include "ui/calibration/SettingsPanel.h"

namespace kavrim::ui {

SettingsPanel::SettingsPanel(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : LivePanel(context, host, parent) {}

}  // namespace kavrim::ui
