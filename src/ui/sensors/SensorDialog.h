#pragma once

#include "ui/kit/ReadWritePage.h"

namespace kavrim::ui {

// The sensor parameter tab.
class SensorDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    SensorDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
