// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include "core/engine/SensorModbusInterface.h"

class QLineEdit;

namespace kavrim::ui {

// "Пароли": the device password and the two sensor passwords, masked. OK takes whatever was
// typed (an empty password too); Cancel changes nothing.
class PasswordsDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int { kManufacturer = 1026, kCalibration = 1027, kDevice = 1028 };

    PasswordsDlg(const AccessPasswords& passwords, QWidget* parent = nullptr);

    // What the edits hold.
    AccessPasswords Entered() const;

  private:
    QLineEdit* const device_;
    QLineEdit* const manufacturer_;
    QLineEdit* const calibration_;
};

}  // namespace kavrim::ui
