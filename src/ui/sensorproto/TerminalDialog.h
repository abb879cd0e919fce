#pragma once

#include "ui/app/Page.h"

namespace kavrim::ui {

// The terminal tab: raw text commands to a sensor module. The function keys do nothing here.
class TerminalDialog final : public Page {
    Q_OBJECT

  public:
    explicit TerminalDialog(Settings& settings, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
