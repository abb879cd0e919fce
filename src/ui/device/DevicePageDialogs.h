#pragma once

#include <QString>
#include <functional>

#include "core/device/DeviceWriteOutcome.h"

class QWidget;

namespace kavrim::ui {

// The modal dialogs of the device parameter page. Tests put their own in place, so that no
// native dialog opens.
struct DevicePageDialogs {
    // The profile file to read or to write; empty when the user cancelled.
    std::function<QString(QWidget* parent)> openProfile;
    std::function<QString(QWidget* parent)> saveProfile;
    // The write outcome box (caption "Запись"); returns when it has been closed.
    std::function<void(QWidget* parent, WriteOutcome outcome, const QString& text)> writeOutcome;
};

// The file dialogs ("profile.ini", "*.ini") and message boxes the user sees.
DevicePageDialogs DefaultDevicePageDialogs();

// The text of a write outcome, shared by the device and the sensor page.
QString WriteOutcomeText(WriteOutcome outcome);

}  // namespace kavrim::ui
