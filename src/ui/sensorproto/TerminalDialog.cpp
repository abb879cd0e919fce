#include "ui/sensorproto/TerminalDialog.h"

namespace kavrim::ui {

TerminalDialog::TerminalDialog(Settings& settings, QWidget* parent) : Page(settings, parent) {}

}  // namespace kavrim::ui
