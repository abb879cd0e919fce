// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <vector>

#include "core/history/HistoryRecords.h"

class QLabel;

namespace kavrim::ui {

class GraphWnd;
class HistoryList;

// "Чувствительность": per sensor its sensitivity (C2 - C1) / (V2 - V1) after each calibration
// where it is known, with the change since the first one; the chosen sensor's values in the
// program's graph pane, one point per calibration.
class SensitivityTab final : public QWidget {
    Q_OBJECT

  public:
    enum : int { kGrid = 2471, kGraph = 2472, kChange = 2473 };

    explicit SensitivityTab(QWidget* parent = nullptr);

    void Show(const std::vector<SensorSensitivity>& sensors);
    HistoryList& Grid() { return *grid_; }
    GraphWnd& Graph() { return *graph_; }
    // The sensor the graph shows; -1 for none.
    int Shown() const { return shown_; }

  private:
    void ShowGraph();

    HistoryList* grid_;
    GraphWnd* graph_;
    QLabel* change_;
    std::vector<SensorSensitivity> sensors_;
    int shown_ = -1;
};

// "+0.0123 (+4.5 %)": the change since the first calibration, and in percent of the first
// value when that is not 0.
QString SensitivityChangeText(const SensorSensitivity& sensor);

}  // namespace kavrim::ui
