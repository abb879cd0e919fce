// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/records/DeviceState.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The device page's read-back grid: what is only read from the detector (firmware versions,
// journal record counts, the LoRaWAN DevEUI) and the detector's clock, which runs on between
// reads.
class ModbusRdListCtrl final : public GridList {
    Q_OBJECT

  public:
    enum Row : int {
        kTitleRow,
        kFirmwareRow,
        kModuleFirmwareRow,
        kEventRecordsRow,
        kMeRecordsRow,
        kDevEuiRow,
        kClockRow,
    };
    enum Column : int { kNameColumn, kValueColumn };

    explicit ModbusRdListCtrl(QWidget* parent = nullptr);

    // The values of a read; `pcTimeNow` is the PC's time in seconds since 1970.
    void ShowRead(const DeviceState& state, std::int64_t pcTimeNow);
    void ClearRead();
    // The clock row, once a second.
    void TickClock(std::int64_t pcTimeNow);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitColumns();

    bool clockPresent_ = false;
    std::uint32_t detectorClock_ = 0;
    std::int64_t pcTimeAtRead_ = 0;
};

}  // namespace kavrim::ui
