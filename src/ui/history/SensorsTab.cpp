// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/SensorsTab.h"

#include <QVBoxLayout>

#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryTexts.h"

namespace kavrim::ui {

// Builds a list of seven columns that fills the whole widget and turns each sensor record into one
// row of finished text. The constructor sets the columns and the text for an empty list once; Show
// only replaces the rows, so it can be called again with a new set. Rows keep the order of the
// vector handed in, as nothing is sorted here.
SensorsTab::SensorsTab(QWidget* parent) : QWidget(parent), grid_(new HistoryList(this)) {
    grid_->setObjectName(QString::number(kGrid));
    const QString moment = QStringLiteral("00.00.0000 00:00:00");
    grid_->SetColumns(
        {FittedColumn(*grid_, QStringLiteral("Канал"), QStringLiteral("7")),
         FittedColumn(*grid_, QStringLiteral("Тип сенсора"), QStringLiteral("ТК-401М")),
         FittedColumn(*grid_, QStringLiteral("Серийный номер"), QStringLiteral("000000000000")),
         FittedColumn(*grid_, QStringLiteral("Вещество"), QStringLiteral("CH4")),
         FittedColumn(*grid_, QStringLiteral("Диапазон"), QStringLiteral("0-100")),
         FittedColumn(*grid_, QStringLiteral("Впервые"), moment),
         FittedColumn(*grid_, QStringLiteral("Последний раз"), QString())});
    grid_->SetEmptyText(QStringLiteral("Сенсоры этого газоанализатора не считывались."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void SensorsTab::Show(const std::vector<HistorySensor>& sensors) {
    std::vector<GridRow> rows;
    for (const HistorySensor& sensor : sensors) {
        // The texts must stay in the constructor's column order. The last value is the row count
        // before this row is added, so it equals the sensor's index in the vector: 0, 1, 2.
        rows.push_back(
            {{QString::number(sensor.channel), FromUtf8(sensor.sensorType),
              FromUtf8(sensor.sensorSerial), FromUtf8(sensor.substance), FromUtf8(sensor.range),
              MomentText(sensor.firstSeen), MomentText(sensor.lastSeen)},
             static_cast<std::int64_t>(rows.size())});
    }
    ReplaceRows(*grid_, std::move(rows));
}

}  // namespace kavrim::ui
