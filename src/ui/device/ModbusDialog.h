#pragma once

#include <QTimer>

#include "core/settings/DeviceCommonSettings.h"
#include "ui/device/DevicePageDialogs.h"
#include "ui/kit/ReadWritePage.h"

namespace kavrim::ui {

class ModbusListCtrl;
class ModbusRdListCtrl;
class Settings;

// The device parameter tab: reads the detector's identification and parameters, writes the
// checked parameter groups back (optionally clearing the journals and setting the clock), counts
// the serial number on after a successful write, and loads and saves parameter profiles.
class ModbusDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    enum : int {
        kParameterGrid = 1003,
        kReadBackGrid = 1004,
        kLoadProfile = 1008,
        kSaveProfile = 1009,
        kIncrementSerial = 1010,
        kClearJournals = 1019,
        kSetCurrentTime = 1024,
    };

    ModbusDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent = nullptr);

    void SetDialogs(DevicePageDialogs dialogs) { dialogs_ = std::move(dialogs); }
    ModbusListCtrl* ParameterGrid() const { return grid_; }
    ModbusRdListCtrl* ReadBackGrid() const { return readBack_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

  private:
    void Read();
    void Write();
    bool WriteAllowed() const;
    void ShowWriteOutcome();
    void ClearReadValues();
    void ShowDeviceState();
    void OnGridEdited(bool serialNumberChanged);
    void OnCheckBox(int id, bool checked);
    void SaveDeviceCommon();
    void LoadProfileCommand();
    void SaveProfileCommand();
    void UpdateControls();

    Settings* settings_;
    DeviceCommonSettings common_;
    DevicePageDialogs dialogs_;
    ModbusListCtrl* grid_ = nullptr;
    ModbusRdListCtrl* readBack_ = nullptr;
    QTimer clockTimer_;
};

}  // namespace kavrim::ui
