// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <span>
#include <vector>

#include "ui/calibration/CalibLeafPanel.h"

namespace kavrim::ui {

// One row of a point panel: the value the sensor keeps, its read, an edit and the write or
// calibration that sends the edit's text.
struct CalibPointRow {
    const char* label;
    int valueId;
    SensorValue SensorState::*value;
    int readId;
    std::int32_t readCode;
    int editId;
    int actionId;
    const char* actionText;  // "Калибровка" or "Записать"
    std::int32_t writeCode;
    const char* initialText;
};

// The calibration points of a sensor in four rows (C1, C2 and two signal points), framed
// "Калибровка". The panel classes below differ only in their rows.
class CalibPointPanel : public CalibLeafPanel {
    Q_OBJECT

  public:
    CalibPointPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                    std::span<const CalibPointRow> rows, bool framed);

  protected:
    void ShowValues(const SensorState& state) override;

  private:
    void Send(std::size_t row);

    std::span<const CalibPointRow> rows_;
    std::vector<QLabel*> values_;
    std::vector<QLineEdit*> edits_;
};

// C1, C2 with the signals V1, V2: optical, electrochemical, oxygen and bridge sensors.
class CalibIntdlgCv final : public CalibPointPanel {
    Q_OBJECT

  public:
    CalibIntdlgCv(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// C1, C2 with the resistances S1, S2 of a semiconductor sensor.
class CalibIntdlgSemi final : public CalibPointPanel {
    Q_OBJECT

  public:
    CalibIntdlgSemi(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

// The same rows for a power-mode thermocatalytic sensor, with the S edits empty at start.
class CalibIntdlgTCatpwr final : public CalibPointPanel {
    Q_OBJECT

  public:
    CalibIntdlgTCatpwr(Settings& context, CalibrationPageHost* host, QWidget* parent);
};

}  // namespace kavrim::ui
