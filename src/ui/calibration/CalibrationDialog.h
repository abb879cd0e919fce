#pragma once

#include "ui/app/ReadWritePage.h"

namespace kavrim::ui {

// The sensor calibration tab.
class CalibrationDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    explicit CalibrationDialog(Settings& settings, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
