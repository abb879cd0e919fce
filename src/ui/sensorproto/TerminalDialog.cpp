#include "ui/sensorproto/TerminalDialog.h"

namespace kavrim::ui {

TerminalDialog::TerminalDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : Page(engine, poster, parent) {}

}  // namespace kavrim::ui
