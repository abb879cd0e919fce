// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sensorproto/SensorState.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The sensor page's read-back grid: the sensor type and the calibration points the module
// reported, and the resolution they give.
class SensorRdListCtrl final : public GridList {
    Q_OBJECT

  public:
    enum Column : int { kNameColumn, kValueColumn };

    explicit SensorRdListCtrl(QWidget* parent = nullptr);

    void ShowRead(const SensorState& sensor);
    void ClearRead();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitColumns();
};

}  // namespace kavrim::ui
