// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <array>

#include "core/records/LinkSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kavrim::ui {

class IpAddressEdit;

// "Настройка соединения": Bluetooth (a serial port number or device path) or WiFi (address and
// port), and fast exchange. exec() returns Accepted only when the user changed the settings;
// Result() then holds them. An entry that names no port keeps the dialog open.
class ConnectionDialog final : public QDialog {
    Q_OBJECT

  public:
    // Control ids: the dialog's own, and the two this platform adds.
    enum : int {
        kBluetooth = 1000,
        kWiFi = 1001,
        kComLabel = 1002,
        kIpLabel = 1003,
        kComPort = 1004,
        kPortLabel = 1005,
        kTcpPort = 1006,
        kIpAddress = 1007,
        kDeviceLabel = 1008,
        kComDevice = 1009,
        kFastExchange = 1010,
    };

    ConnectionDialog(const LinkSettings& stored, QWidget* parent = nullptr);

    const LinkSettings& Result() const { return result_; }

    void accept() override;

  private:
    // -1 no choice, 0 Bluetooth, 1 WiFi.
    int Choice() const;
    void UpdateEnabled();
    LinkSettings ReadControls() const;

    LinkSettings stored_;
    LinkSettings result_;
    QRadioButton* const bluetooth_;
    QRadioButton* const wifi_;
    QLineEdit* const comPort_;
    QComboBox* const comDevice_;
    IpAddressEdit* const ipAddress_;
    QLineEdit* const tcpPort_;
    QCheckBox* const fastExchange_;
    // The fields of each kind of link, enabled only when it is chosen.
    std::array<QWidget*, 4> serialFields_;
    std::array<QWidget*, 4> tcpFields_;
};

}  // namespace kavrim::ui
