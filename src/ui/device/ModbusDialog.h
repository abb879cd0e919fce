#pragma once

#include "ui/kit/ReadWritePage.h"

namespace kavrim::ui {

// The device parameter tab.
class ModbusDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    ModbusDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
