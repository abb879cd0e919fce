// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "core/history/HistoryRecords.h"

namespace kavrim::ui {

class HistoryList;

// "Газоанализатор": the detector's identity as the history holds it, then its last parameter
// snapshot, read-only, with the texts of the device parameter page.
class DetectorCardTab final : public QWidget {
    Q_OBJECT

  public:
    enum : int { kGrid = 2431 };

    explicit DetectorCardTab(QWidget* parent = nullptr);

    void Show(const DetectorCard& card, int verificationIntervalDays, HistoryTime now);
    void Clear();
    HistoryList& Grid() { return *grid_; }

  private:
    HistoryList* grid_;
};

}  // namespace kavrim::ui
