// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QPushButton>

#include "core/records/DeviceState.h"
#include "core/sensorproto/SensorState.h"
#include "core/settings/SensorProfileWrite.h"
#include "ui/page/ReadWritePage.h"

namespace kavrim::ui {

class SensorListCtrl;
class SensorRdListCtrl;

// The sensor parameter tab: for one channel, what its sensor module measures and how the
// detector treats the channel, from the channel's part of the parameter profile. While the tab
// is current the detector's pass-through to the sensor modules is on; F2 reads the module and
// the channel record, F1 writes the checked groups, and profiles load and save as on the device
// tab.
class SensorDialog final : public ReadWritePage {
    Q_OBJECT

  public:
    enum : int {
        kChannelList = 1005,
        kParameterGrid = 1003,
        kReadBackGrid = 1004,
        kLoadProfile = 1008,
        kSaveProfile = 1009,
    };

    explicit SensorDialog(Settings& settings, QWidget* parent = nullptr);

    SensorListCtrl* ParameterGrid() const { return grid_; }
    SensorRdListCtrl* ReadBackGrid() const { return readBack_; }
    int Channel() const { return channel_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

  private:
    void OnChannelChosen(int index);
    void Read();
    void Write();
    SensorWriteBasis Basis() const;
    bool WriteAllowed() const;
    void ShowWriteOutcome();
    void ClearReadValues();
    void OnGridEdited();
    void LoadProfileCommand();
    void UpdateControls();

    SensorListCtrl* const grid_;
    SensorRdListCtrl* const readBack_;
    QComboBox* const channelList_;
    QPushButton* const loadProfile_;
    QPushButton* const saveProfile_;
    int channel_ = 0;
    // The pass-through is on for this page.
    bool linkOpen_ = false;
    // The last read of the channel ended without a failed exchange; what it brought.
    bool readSucceeded_ = false;
    SensorState lastSensor_;
    DeviceState lastDevice_;
};

}  // namespace kavrim::ui
