// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app/ConnectionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "core/base/NumberText.h"
#include "core/transport/SerialDevices.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/IpAddressEdit.h"

namespace kavrim::ui {
namespace {

// Next to the port number this platform names the serial device by its path, and offers fast
// exchange; the dialog is a little taller for them.
constexpr std::array<ControlSpec, 13> kControls = {{
    {ConnectionDialog::kBluetooth, ControlKind::kRadioButtonFirst, "Bluetooth", 17, 17, 47, 10},
    {ConnectionDialog::kComLabel, ControlKind::kLabel, "COM-порт соединения", 28, 37, 77, 8},
    {ConnectionDialog::kComPort, ControlKind::kDigitsEdit, "", 125, 35, 40, 13},
    {ConnectionDialog::kDeviceLabel, ControlKind::kLabel, "Устройство", 28, 55, 50, 8},
    {ConnectionDialog::kComDevice, ControlKind::kComboEdit, "", 80, 53, 85, 13},
    {ConnectionDialog::kWiFi, ControlKind::kRadioButton, "WiFi", 18, 76, 29, 10},
    {ConnectionDialog::kIpLabel, ControlKind::kLabel, "IP адрес", 28, 98, 30, 8},
    {ConnectionDialog::kIpAddress, ControlKind::kIpAddress, "", 66, 96, 99, 13},
    {ConnectionDialog::kPortLabel, ControlKind::kLabel, "Порт", 100, 115, 18, 8},
    {ConnectionDialog::kTcpPort, ControlKind::kDigitsEdit, "", 125, 113, 40, 13},
    {ConnectionDialog::kFastExchange, ControlKind::kCheckBox, "Быстрый обмен", 17, 135, 120, 10},
    {1, ControlKind::kDefaultButton, "OK", 78, 160, 50, 13},
    {2, ControlKind::kButton, "Отмена", 132, 160, 50, 13},
}};

}  // namespace

// The initialiser of bluetooth_ also builds the controls: BuiltFixedDialog runs inside it, and the
// lookups after it find controls by id in the finished dialog. Members are initialised in the
// order the class declares them, so bluetooth_ must stay declared ahead of the other control
// pointers, and the two field arrays after the pointers they copy.
ConnectionDialog::ConnectionDialog(const LinkSettings& stored, QWidget* parent)
    : QDialog(parent),
      stored_(stored),
      result_(stored),
      bluetooth_(
          RequireControl<QRadioButton>(BuiltFixedDialog(this, 189, 180, kControls), kBluetooth)),
      wifi_(RequireControl<QRadioButton>(this, kWiFi)),
      comPort_(RequireControl<QLineEdit>(this, kComPort)),
      comDevice_(RequireControl<QComboBox>(this, kComDevice)),
      ipAddress_(RequireControl<IpAddressEdit>(this, kIpAddress)),
      tcpPort_(RequireControl<QLineEdit>(this, kTcpPort)),
      fastExchange_(RequireControl<QCheckBox>(this, kFastExchange)),
      serialFields_{RequireControl<QWidget>(this, kComLabel), comPort_,
                    RequireControl<QWidget>(this, kDeviceLabel), comDevice_},
      tcpFields_{RequireControl<QWidget>(this, kIpLabel), ipAddress_,
                 RequireControl<QWidget>(this, kPortLabel), tcpPort_} {
    setWindowTitle(QStringLiteral("Настройка соединения"));
    for (const std::string& path : ListSerialDevices()) {
        comDevice_->addItem(QString::fromStdString(path));
    }
    // Set after the list is filled, because the first item added to an empty combo box becomes
    // current and would replace the text. The stored path is shown even when that device is not
    // among those listed now.
    comDevice_->setEditText(QString::fromStdString(stored.comDevice));

    // A stored type that is neither of the two leaves both buttons unchecked, and both groups of
    // fields then start disabled.
    if (stored.type == LinkSettings::kSerial) {
        bluetooth_->setChecked(true);
    } else if (stored.type == LinkSettings::kTcp) {
        wifi_->setChecked(true);
    }
    if (stored.comPort > 0) {
        comPort_->setText(QString::number(stored.comPort));
    }
    if (stored.ipv4 != 0) {
        ipAddress_->SetAddress(stored.ipv4);
    }
    // A number outside the TCP port range is not shown: 70000 or 0 leaves the field blank.
    if (stored.tcpPort >= 1 && stored.tcpPort <= 65535) {
        tcpPort_->setText(QString::number(stored.tcpPort));
    }
    fastExchange_->setChecked(stored.fastExchange);

    connect(RequireControl<QPushButton>(this, 1), &QPushButton::clicked, this,
            &ConnectionDialog::accept);
    connect(RequireControl<QPushButton>(this, 2), &QPushButton::clicked, this, &QDialog::reject);
    // Moving from one button to the other toggles both, so the slot may run twice. It reads the
    // buttons afresh each time, so the last run leaves the right fields enabled.
    for (QRadioButton* choice : {bluetooth_, wifi_}) {
        connect(choice, &QRadioButton::toggled, this, &ConnectionDialog::UpdateEnabled);
    }
    // The buttons were set before the signals were connected, so the first state has to be applied
    // by hand.
    UpdateEnabled();
}

int ConnectionDialog::Choice() const {
    if (bluetooth_->isChecked()) {
        return LinkSettings::kSerial;
    }
    return wifi_->isChecked() ? LinkSettings::kTcp : LinkSettings::kNone;
}

void ConnectionDialog::UpdateEnabled() {
    const int choice = Choice();
    for (QWidget* field : serialFields_) {
        field->setEnabled(choice == LinkSettings::kSerial);
    }
    for (QWidget* field : tcpFields_) {
        field->setEnabled(choice == LinkSettings::kTcp);
    }
}

// Starts from the stored settings, so anything without a control here keeps its value and does not
// count as a change in accept(). The fields of the link kind not chosen are read too, and so an
// entry made there before switching is kept.
LinkSettings ConnectionDialog::ReadControls() const {
    LinkSettings settings = stored_;
    settings.type = Choice();
    settings.comPort = static_cast<std::int32_t>(LeadingInteger(comPort_->text().toStdString()));
    settings.comDevice = comDevice_->currentText().trimmed().toStdString();
    settings.ipv4 = ipAddress_->Address();
    settings.tcpPort = static_cast<std::uint32_t>(LeadingInteger(tcpPort_->text().toStdString()));
    settings.fastExchange = fastExchange_->isChecked();
    return settings;
}

void ConnectionDialog::accept() {
    const LinkSettings entered = ReadControls();
    // The type is tested as well as IsUsable(), so OK with neither button checked is refused
    // whatever IsUsable() answers.
    const bool usable =
        (entered.type == LinkSettings::kSerial || entered.type == LinkSettings::kTcp) &&
        entered.IsUsable();
    if (!usable) {
        return;  // the dialog stays open, without a message
    }
    // Unchanged settings end as a cancel, which lets the caller take Accepted to mean that there
    // is something new to apply. This comes after the usability test: stored settings without a
    // link type, left as they are, keep the dialog open instead of closing it.
    if (entered == stored_) {
        reject();
        return;
    }
    // Stored before the base call, which hides the dialog and ends exec(), so Result() is ready
    // when the caller looks. The call names QDialog because a plain accept() would call this
    // override again.
    result_ = entered;
    QDialog::accept();
}

}  // namespace kavrim::ui
