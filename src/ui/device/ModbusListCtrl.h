// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/device/DeviceIdentification.h"
#include "core/records/DeviceState.h"
#include "core/settings/ParameterProfile.h"
#include "ui/kit/ParameterGridList.h"

namespace kavrim::ui {

// The device parameter grid: one row per catalogue row, the parameter names with the group
// check marks and write marks, the values to write with an editor per row, and the values last
// read from the detector. It keeps its own copy of the parameter profile, the serial number and
// verification date, and the detector state of the last read, and builds the write request
// from them.
class ModbusListCtrl final : public ParameterGridList {
    Q_OBJECT

  public:
    explicit ModbusListCtrl(QWidget* parent = nullptr);

    // The profile's check marks and values in column 2.
    void SetProfile(const ParameterProfile& profile);
    const ParameterProfile& Profile() const { return profile_; }
    void SetSerialNumber(std::uint32_t serial);
    std::uint32_t SerialNumber() const { return identification_.serialNumber; }

    // Column 3 from a read (and what a write is built on), or empty.
    void ShowRead(const DeviceState& state);
    void ClearRead();
    void ClearResultImages();
    void ShowWriteResult(const DeviceWriteResult& result);

    // A write needs a last read with all three parameter blocks and a checked group.
    bool WritePossible() const;
    // Asks for nothing when no write is possible.
    DeviceWriteRequest BuildWriteRequest() const;

  signals:
    // The user changed a value or a check mark; the grid's profile or serial number has it.
    void Edited(bool serialNumberChanged);

  protected:
    bool InUncheckedGroup(int row) const override;

  private:
    void BuildRows();
    void ShowValue(int row);
    void OnEdit(const GridEdit& edit);
    void OnCheck(int row, bool checked);

    ParameterProfile profile_;
    DeviceIdentification identification_;
    DeviceState lastRead_;
};

}  // namespace kavrim::ui
