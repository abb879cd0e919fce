#pragma once

#include "ui/kit/Page.h"

namespace kavrim::ui {

// The terminal tab: raw text commands to a sensor module. The function keys do nothing here.
class TerminalDialog final : public Page {
    Q_OBJECT

  public:
    TerminalDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
