// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/SensitivityTab.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

#include "core/base/NumberText.h"
#include "core/records/MeasurementPoints.h"
#include "ui/graph/GraphWnd.h"
#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryTexts.h"

namespace kavrim::ui {
namespace {

// Shows how the sensitivity of a detector's sensors moved over their calibrations: a grid with one
// row per sensor, and below it a graph and a line of text for the chosen row. Show stores the
// sensors, refills the grid and calls ShowGraph, which takes the chosen row's item data as a place
// in sensors_; a new selection in the grid calls ShowGraph as well. SensitivityChangeText writes
// the change for both the grid and the line below the graph.
QString Signed(double value, int decimals) {
    return (value >= 0 ? QStringLiteral("+") : QString()) + FromUtf8(FormatFixed(value, decimals));
}

// Enough decimals for a sensitivity of any size to show its first four digits.
int DecimalsFor(double value) {
    const double magnitude = std::fabs(value);
    // The logarithm of zero is minus infinity, which cannot be converted to int, so zero and
    // non-finite values leave here with four decimals.
    if (magnitude == 0 || !std::isfinite(magnitude)) {
        return 4;
    }
    // For 0.01234 the floor of the logarithm is -2, which gives 5 decimals; for 250 it is 2, which
    // gives 1 and "250.0". The clamp keeps large values from asking for negative decimals and tiny
    // ones from asking for more than 8.
    return std::clamp(3 - static_cast<int>(std::floor(std::log10(magnitude))), 0, 8);
}

}  // namespace

QString SensitivityChangeText(const SensorSensitivity& sensor) {
    if (sensor.points.empty()) {
        return {};
    }
    const double first = sensor.points.front().sensitivity;
    const double change = sensor.points.back().change;
    // The decimals follow the first sensitivity and not the change, so both are on one scale. From
    // 0.05 with a change of -0.0025 the text is "-0.00250 (-5.0 %)".
    QString text = Signed(change, DecimalsFor(first));
    // A first sensitivity of zero has no percentage, so only the absolute change is written.
    if (first != 0) {
        text += QStringLiteral(" (%1 %)").arg(Signed(change / first * 100, 1));
    }
    return text;
}

SensitivityTab::SensitivityTab(QWidget* parent)
    : QWidget(parent),
      grid_(new HistoryList(this)),
      graph_(new GraphWnd(this)),
      change_(new QLabel(this)) {
    grid_->setObjectName(QString::number(kGrid));
    graph_->setObjectName(QString::number(kGraph));
    change_->setObjectName(QString::number(kChange));
    grid_->SetColumns(
        {FittedColumn(*grid_, QStringLiteral("Канал"), QStringLiteral("7")),
         FittedColumn(*grid_, QStringLiteral("Сенсор"), QStringLiteral("ТК-401 S-000000")),
         FittedColumn(*grid_, QStringLiteral("Калибровок"), QStringLiteral("100")),
         FittedColumn(*grid_, QStringLiteral("Чувствительность"), QStringLiteral("0.000000")),
         FittedColumn(*grid_, QStringLiteral("Изменение с первой калибровки"), QString())});
    grid_->SetEmptyText(
        QStringLiteral("Чувствительность известна после калибровки точек C1 и C2 сенсора."));
    graph_->SetPaneTitle(QStringLiteral("Чувствительность"));
    graph_->SetSpreadPoints(true);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(grid_);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(graph_, 1);
    lowerLayout->addWidget(change_);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SensitivityTab::ShowGraph);
    // Puts the tab into its empty state, with shown_ at -1, before the first Show.
    ShowGraph();
}

void SensitivityTab::Show(const std::vector<SensorSensitivity>& sensors) {
    // Stored before the grid changes, because selecting a row below can call ShowGraph at once,
    // and that indexes sensors_.
    sensors_ = sensors;
    std::vector<GridRow> rows;
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        const SensorSensitivity& sensor = sensors[i];
        QString name = FromUtf8(sensor.sensorType);
        if (!sensor.sensorSerial.empty()) {
            name += QLatin1Char(' ') + FromUtf8(sensor.sensorSerial);
        }
        // The 0 is never displayed; without points the cell is left blank.
        const double last = sensor.points.empty() ? 0 : sensor.points.back().sensitivity;
        rows.push_back(
            {{QString::number(sensor.channel), name, QString::number(sensor.points.size()),
              sensor.points.empty() ? QString() : FromUtf8(FormatFixed(last, DecimalsFor(last))),
              SensitivityChangeText(sensor)},
             static_cast<std::int64_t>(i)});
    }
    ReplaceRows(*grid_, std::move(rows));
    // With no choice to keep, the first sensor is chosen so that the graph has something to draw.
    if (ChosenItem(*grid_) < 0 && grid_->RowCount() > 0) {
        grid_->selectRow(0);
    }
    // ReplaceRows works with the selection signals blocked, so a kept choice would otherwise leave
    // the old curve on screen.
    ShowGraph();
}

void SensitivityTab::ShowGraph() {
    const std::int64_t chosen = ChosenItem(*grid_);
    shown_ = chosen >= 0 && static_cast<std::size_t>(chosen) < sensors_.size()
                 ? static_cast<int>(chosen)
                 : -1;
    if (shown_ < 0) {
        graph_->ClearSeries();
        change_->clear();
        return;
    }
    const SensorSensitivity& sensor = sensors_[static_cast<std::size_t>(shown_)];
    // The channel's series of the graph pane, one point per calibration, no time axis: the
    // calibrations are months apart and not evenly spaced.
    const int slot = static_cast<int>(kPointChannelBegin) + std::clamp(sensor.channel, 1, 12) - 1;
    SensorCalibrationLoopMeasurements points;
    for (const SensitivityPoint& point : sensor.points) {
        SensorCalibrationLoopMeasurementsPoint shown;
        shown.SetFloat(static_cast<std::size_t>(slot), static_cast<float>(point.sensitivity));
        points.Append(shown);
    }
    graph_->SetPoints(points);
    graph_->SetSeries({slot, -1, -1, -1}, 0);
    QString dates;
    if (!sensor.points.empty()) {
        // The first ten characters of "dd.MM.yyyy HH:mm:ss" are the date. The range is taken from
        // the first and last points, so it relies on the points being in order of time.
        dates = QStringLiteral(" (%1 — %2)")
                    .arg(MomentText(sensor.points.front().time).left(10),
                         MomentText(sensor.points.back().time).left(10));
    }
    change_->setText(QStringLiteral("Изменение с первой калибровки: ") +
                     SensitivityChangeText(sensor) + dates);
}

}  // namespace kavrim::ui
