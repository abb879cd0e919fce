// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/sensorproto/SensorTerminalLog.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The terminal page's log: one row per exchange, the command sent and the answer line received
// (empty when none came). Rows are only ever appended from the engine's terminal log, or all
// removed.
class TerminalListCtrl final : public GridList {
    Q_OBJECT

  public:
    enum Column : int { kSentColumn, kReceivedColumn };

    explicit TerminalListCtrl(QWidget* parent = nullptr);

    // Appends the records the list does not show yet (the log only grows between clears) and
    // scrolls the last one into view; a log of no more records than rows changes nothing.
    void ShowLog(const SensorTerminalLog& log);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void FitColumns();
};

}  // namespace kavrim::ui
