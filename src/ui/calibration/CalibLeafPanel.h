// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <vector>

#include "core/sensorproto/SensorState.h"
#include "core/sensorproto/SensorWriteRequest.h"
#include "ui/calibration/panel/LivePanel.h"

class QLabel;
class QLineEdit;

namespace kavrim::ui {

// A calibration panel that starts sensor reads and writes: its buttons are enabled only while a
// read or write may start (never while a calibration waits in the running loop), its value texts
// follow the sensor state, and an operation that could not start asks the page to resume its
// loop. Live (enabled and shown) it listens to 4024, 4124 and 4125.
class CalibLeafPanel : public LivePanel {
    Q_OBJECT

  public:
    CalibLeafPanel(Settings& context, CalibrationPageHost* host, QWidget* parent);

  protected:
    // Shows the values of the panel from a copy of the sensor state.
    virtual void ShowValues(const SensorState& state) = 0;

    // A button that starts an operation: enabled by the engine state.
    void AddOperationButton(QPushButton* button) { buttons_.push_back(button); }
    // ReadSensorValue(code); a refusal updates the buttons and asks for the loop again.
    void Read(std::int32_t code);
    // WriteSensorValue with `value` as the first text; the same on refusal.
    void Write(std::int32_t code, const QString& value);
    // The edit's text without the spaces at both ends, which the edit then shows.
    static QString TrimmedText(QLineEdit* edit);

    void UpdateButtons();
    void RefreshValues();

    void BecomeLive() override;
    void OnNotification(const Notification& notification) override;

  private:
    void Started(bool started);

    std::vector<QPushButton*> buttons_;
};

// A value text of the sensor state, or an empty one while it is not valid.
QString ValidText(const SensorValue& value);

}  // namespace kavrim::ui
