// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/records/DeviceState.h"
#include "core/sensorproto/SensorState.h"
#include "core/settings/ParameterProfile.h"
#include "ui/kit/ParameterGridList.h"

namespace kavrim::ui {

// The sensor parameter grid: for one channel the sensor module's substance, range and unit and
// the detector's channel record, with the two write switches as group check marks, the values
// to write in column 2 (editors, option lists and edit rules from SensorProfileGrid) and the
// values last read in column 3. It keeps its own copy of the parameter profile.
class SensorListCtrl final : public ParameterGridList {
    Q_OBJECT

  public:
    explicit SensorListCtrl(QWidget* parent = nullptr);

    // The profile's switches and the values of `channel` (0..6) in column 2.
    void SetProfile(const ParameterProfile& profile, int channel);
    const ParameterProfile& Profile() const { return profile_; }
    int Channel() const { return channel_; }

    // Column 3: rows 1 and 3 from the sensor, rows 5-13 from the channel's record.
    void ShowSensorRead(const SensorState& sensor);
    void ShowDeviceRead(const DeviceState& device);
    void ClearRead();
    void ClearResultImages();
    // Rows 1 and 3 with the sensor items' marks when WrSensor is checked, rows 5-13 with the
    // channel record's when WrModbus is.
    void ShowWriteResult(const DeviceWriteResult& result);

  signals:
    // The user changed a value or a check mark; Profile() has it.
    void Edited();

  protected:
    bool InUncheckedGroup(int row) const override;

  private:
    void BuildRows();
    void ShowValues();
    void ShowValue(int row);
    void FillRangeOptions();
    void OnEdit(const GridEdit& edit);
    void OnCheck(int row, bool checked);

    ParameterProfile profile_;
    int channel_ = 0;
};

}  // namespace kavrim::ui
