// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "core/history/HistoryRecords.h"

namespace kavrim::ui {

class HistoryList;

// "Сенсоры": the sensor modules seen in the detector's channels, by channel.
class SensorsTab final : public QWidget {
    Q_OBJECT

  public:
    enum : int { kGrid = 2441 };

    explicit SensorsTab(QWidget* parent = nullptr);

    void Show(const std::vector<HistorySensor>& sensors);
    HistoryList& Grid() { return *grid_; }

  private:
    HistoryList* grid_;
};

}  // namespace kavrim::ui
