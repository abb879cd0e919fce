// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibLeafPanel.h"

#include <QLineEdit>

#include "ui/calibration/panel/CalibrationPageHost.h"

namespace kavrim::ui {

QString ValidText(const SensorValue& value) {
    return value.valid ? QString::fromStdString(value.text) : QString();
}

CalibLeafPanel::CalibLeafPanel(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : LivePanel(context, host, parent) {}

// Refreshes the buttons and texts itself, because changes made while the panel was not subscribed
// sent it nothing.
void CalibLeafPanel::BecomeLive() {
    UpdateButtons();
    RefreshValues();
    Subscriber().Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged});
}

// Engine events affect only what may start, sensor events only the shown values, so each refreshes
// just its own part.
void CalibLeafPanel::OnNotification(const Notification& notification) {
    switch (notification.code) {
        case kEngineStateChanged:
        case kSequenceEnded:
            UpdateButtons();
            break;
        case kSensorStateChanged:
            RefreshValues();
            break;
        default:
            break;
    }
}

void CalibLeafPanel::UpdateButtons() {
    // Reads and writes start from the same states, and both wait while the loop is busy.
    const bool may = GetEngine().CanStart(Operation::kReadSensorValue);
    for (QPushButton* button : buttons_) {
        button->setEnabled(may);
    }
}

void CalibLeafPanel::RefreshValues() {
    ShowValues(GetEngine().CopySensorState());
}

void CalibLeafPanel::Read(std::int32_t code) {
    Started(GetEngine().ReadSensorValue(code));
}

// Started updates the buttons only on a refusal; the call after it is what brings them up to date
// when the write was accepted.
void CalibLeafPanel::Write(std::int32_t code, const QString& value) {
    SensorWriteRequest request;
    request.code = code;
    request.values[0] = value.toStdString();
    Started(GetEngine().WriteSensorValue(request));
    // A queued calibration makes the loop busy without any notification.
    UpdateButtons();
}

// Common end of Read and Write. An accepted operation needs nothing more here.
void CalibLeafPanel::Started(bool started) {
    if (started) {
        return;
    }
    UpdateButtons();
    // The host may be null; a refusal then only updates the buttons.
    if (Host() != nullptr) {
        Host()->ResendLoopRequest();
    }
}

// The edit is rewritten only if trimming changed something, since setText would move the cursor to
// the end for nothing. " 12 " becomes "12" in the edit and in the result.
QString CalibLeafPanel::TrimmedText(QLineEdit* edit) {
    const QString text = edit->text().trimmed();
    if (text != edit->text()) {
        edit->setText(text);
    }
    return text;
}

}  // namespace kavrim::ui
