#pragma once

#include "ui/app/ReadWritePage.h"

namespace kavrim::ui {

// The sensor parameter tab.
class SensorDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    explicit SensorDialog(Settings& settings, QWidget* parent = nullptr);
};

}  // namespace kavrim::ui
