// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/PasswordsDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

// The labels share the id -1 because nothing looks them up; the edits and buttons need ids of
// their own for the constructor to find them. Positions are in the same units as the 257 by 118
// dialog size: the Cancel button ends at 200 + 50 = 250 and 97 + 14 = 111, leaving 7 on both
// sides.
constexpr std::array<ControlSpec, 9> kControls = {{
    {-1, ControlKind::kLabel, "Пароль прибора", 21, 15, 85, 8},
    {PasswordsDlg::kDevice, ControlKind::kPasswordEdit, "", 115, 14, 118, 13},
    {-1, ControlKind::kLabel, "Сенсоры:", 9, 37, 33, 8},
    {-1, ControlKind::kLabel, "Пароль производителя", 21, 53, 85, 8},
    {PasswordsDlg::kManufacturer, ControlKind::kPasswordEdit, "", 115, 51, 118, 13},
    {-1, ControlKind::kLabel, "Пароль калибровки", 21, 71, 89, 8},
    {PasswordsDlg::kCalibration, ControlKind::kPasswordEdit, "", 115, 69, 118, 13},
    {1, ControlKind::kDefaultButton, "OK", 146, 97, 50, 14},
    {2, ControlKind::kButton, "Отмена", 200, 97, 50, 14},
}};

}  // namespace

// The controls are built while device_ is initialised, so it has to remain the first of the three
// pointers in the class.
PasswordsDlg::PasswordsDlg(const AccessPasswords& passwords, QWidget* parent)
    : QDialog(parent),
      device_(RequireControl<QLineEdit>(BuiltFixedDialog(this, 257, 118, kControls), kDevice)),
      manufacturer_(RequireControl<QLineEdit>(this, kManufacturer)),
      calibration_(RequireControl<QLineEdit>(this, kCalibration)) {
    setWindowTitle(QStringLiteral("Пароли"));
    device_->setText(QString::fromStdString(passwords.device));
    manufacturer_->setText(QString::fromStdString(passwords.manufacturer));
    calibration_->setText(QString::fromStdString(passwords.calibration));
    connect(RequireControl<QPushButton>(this, 1), &QPushButton::clicked, this, &QDialog::accept);
    connect(RequireControl<QPushButton>(this, 2), &QPushButton::clicked, this, &QDialog::reject);
}

// The values are passed by position, so their order must follow AccessPasswords; a swap would
// still compile. Text is taken as typed, without trimming, so a leading or trailing space is part
// of the password.
AccessPasswords PasswordsDlg::Entered() const {
    return AccessPasswords{device_->text().toStdString(), manufacturer_->text().toStdString(),
                           calibration_->text().toStdString()};
}

}  // namespace kavrim::ui
