// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "core/measurements/MeasurementRows.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The measurements page's environment list: air temperature, humidity and pressure, the
// battery's state, voltage and temperature, and the position, each row shaded light red when
// its value is out of range.
class MeasurementEnvirListCtrl final : public GridList {
    Q_OBJECT

  public:
    enum Column : int { kLabelColumn, kValueColumn };

    explicit MeasurementEnvirListCtrl(QWidget* parent = nullptr);

    void Show(const DeviceState& state);

  private:
    std::array<bool, kEnvironmentRowCount> alarms_{};
    std::array<bool, kEnvironmentRowCount> boldLabels_{};
};

}  // namespace kavrim::ui
