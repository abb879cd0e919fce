// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "core/settings/DeviceCommonSettings.h"
#include "ui/page/JournalArchiver.h"
#include "ui/page/ReadWritePage.h"

namespace kavrim::ui {

class ModbusListCtrl;
class ModbusRdListCtrl;

// The device parameter tab: reads the detector's identification and parameters, writes the
// checked parameter groups back (optionally clearing the journals and setting the clock), counts
// the serial number on after a successful write, and loads and saves parameter profiles. With the
// service history on, journals about to be cleared are read into it first.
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

    explicit ModbusDialog(Settings& settings, QWidget* parent = nullptr);

    ModbusListCtrl* ParameterGrid() const { return grid_; }
    ModbusRdListCtrl* ReadBackGrid() const { return readBack_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

  private:
    void Read();
    void Write();
    // The write itself, once everything asked before it has been answered.
    void StartWrite(const DeviceWriteRequest& request);
    bool WriteAllowed() const;
    bool Archiving() const { return archiver_ && archiver_->Running(); }
    void ShowWriteOutcome();
    void ClearReadValues();
    void ShowDeviceState();
    void OnGridEdited(bool serialNumberChanged);
    void OnCheckBox(QCheckBox* box, bool checked);
    void SaveDeviceCommon();
    void LoadProfileCommand();
    void SaveProfileCommand();
    void UpdateControls();

    DeviceCommonSettings common_;
    ModbusListCtrl* const grid_;
    ModbusRdListCtrl* const readBack_;
    QCheckBox* const incrementSerial_;
    QCheckBox* const clearJournals_;
    QCheckBox* const setCurrentTime_;
    QPushButton* const loadProfile_;
    QPushButton* const saveProfile_;
    QTimer clockTimer_;
    // Null with the service history off.
    std::unique_ptr<JournalArchiver> archiver_;
};

}  // namespace kavrim::ui
