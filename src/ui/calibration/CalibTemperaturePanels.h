// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <array>

#include "ui/calibration/CalibLeafPanel.h"

namespace kavrim::ui {

// The heater's zero-temperature resistance of a heated sensor: "Калибровка" at the temperature
// typed (only with the heater off) and "Прочитать", with the reference resistances the sensor
// keeps and measured.
class CalibTemperaturePanel : public CalibLeafPanel {
    Q_OBJECT

  public:
    enum : int { kTemperature = 1096, kCalibrate = 1097, kRead = 1098 };

    // `elements` 1 (one heater: two statics) or 2 (CAT and PLT: four).
    CalibTemperaturePanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                          int elements, std::int32_t readCode, std::int32_t writeCode);

  protected:
    void ShowValues(const SensorState& state) override;

  private:
    void Calibrate();

    std::int32_t readCode_;
    std::int32_t writeCode_;
    QLineEdit* temperature_;
    std::array<QLabel*, 4> values_{};
};

// One heater: R(t=20) and R(изм).
class CalibIntdlgTemSemi final : public CalibTemperaturePanel {
    Q_OBJECT

  public:
    CalibIntdlgTemSemi(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The catalytic and the platinum heater.
class CalibIntdlgTemTCatpwr final : public CalibTemperaturePanel {
    Q_OBJECT

  public:
    CalibIntdlgTemTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The leading integer of the heating state ("2" or "2,0"): 0 for a text without one.
int HeatingNumber(const std::string& text);

}  // namespace kavrim::ui
