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

ConnectionDialog::ConnectionDialog(const LinkSettings& stored, QWidget* parent)
    : QDialog(parent), stored_(stored), result_(stored) {
    setWindowTitle(QStringLiteral("Настройка соединения"));
    setFont(DialogUnits::DialogFont());
    BuildControls(this, kControls);
    setFixedSize(DialogSize(this, 189, 180));

    auto* device = Control<QComboBox>(this, kComDevice);
    for (const std::string& path : ListSerialDevices()) {
        device->addItem(QString::fromStdString(path));
    }
    device->setEditText(QString::fromStdString(stored.comDevice));

    if (stored.type == LinkSettings::kSerial) {
        Control<QRadioButton>(this, kBluetooth)->setChecked(true);
    } else if (stored.type == LinkSettings::kTcp) {
        Control<QRadioButton>(this, kWiFi)->setChecked(true);
    }
    if (stored.comPort > 0) {
        Control<QLineEdit>(this, kComPort)->setText(QString::number(stored.comPort));
    }
    if (stored.ipv4 != 0) {
        Control<IpAddressEdit>(this, kIpAddress)->SetAddress(stored.ipv4);
    }
    if (stored.tcpPort >= 1 && stored.tcpPort <= 65535) {
        Control<QLineEdit>(this, kTcpPort)->setText(QString::number(stored.tcpPort));
    }
    Control<QCheckBox>(this, kFastExchange)->setChecked(stored.fastExchange);

    connect(Control<QPushButton>(this, 1), &QPushButton::clicked, this, &ConnectionDialog::accept);
    connect(Control<QPushButton>(this, 2), &QPushButton::clicked, this, &QDialog::reject);
    for (const int id : {kBluetooth, kWiFi}) {
        connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this,
                &ConnectionDialog::UpdateEnabled);
    }
    UpdateEnabled();
}

int ConnectionDialog::Choice() const {
    if (Control<QRadioButton>(this, kBluetooth)->isChecked()) {
        return LinkSettings::kSerial;
    }
    return Control<QRadioButton>(this, kWiFi)->isChecked() ? LinkSettings::kTcp
                                                           : LinkSettings::kNone;
}

void ConnectionDialog::UpdateEnabled() {
    const int choice = Choice();
    for (const int id : {kComLabel, kComPort, kDeviceLabel, kComDevice}) {
        Control<QWidget>(this, id)->setEnabled(choice == LinkSettings::kSerial);
    }
    for (const int id : {kIpLabel, kIpAddress, kPortLabel, kTcpPort}) {
        Control<QWidget>(this, id)->setEnabled(choice == LinkSettings::kTcp);
    }
}

LinkSettings ConnectionDialog::ReadControls() const {
    LinkSettings settings = stored_;
    settings.type = Choice();
    settings.comPort = static_cast<std::int32_t>(
        LeadingInteger(Control<QLineEdit>(this, kComPort)->text().toStdString()));
    settings.comDevice =
        Control<QComboBox>(this, kComDevice)->currentText().trimmed().toStdString();
    settings.ipv4 = Control<IpAddressEdit>(this, kIpAddress)->Address();
    settings.tcpPort = static_cast<std::uint32_t>(
        LeadingInteger(Control<QLineEdit>(this, kTcpPort)->text().toStdString()));
    settings.fastExchange = Control<QCheckBox>(this, kFastExchange)->isChecked();
    return settings;
}

void ConnectionDialog::accept() {
    const LinkSettings entered = ReadControls();
    const bool usable =
        (entered.type == LinkSettings::kSerial || entered.type == LinkSettings::kTcp) &&
        entered.IsUsable();
    if (!usable) {
        return;  // the dialog stays open, without a message
    }
    if (entered == stored_) {
        reject();
        return;
    }
    result_ = entered;
    QDialog::accept();
}

}  // namespace kavrim::ui
