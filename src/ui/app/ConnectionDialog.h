#pragma once

#include <QDialog>

#include "core/records/LinkSettings.h"

namespace kavrim::ui {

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
};

}  // namespace kavrim::ui
