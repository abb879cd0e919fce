#pragma once

#include "ui/kit/ReadWritePage.h"

namespace kavrim::ui {

// The sensor calibration tab.
class CalibrationDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    CalibrationDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
