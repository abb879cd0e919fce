// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sensors/SensorRdListCtrl.h"

#include <QHeaderView>

#include "core/base/Cp1251.h"
#include "core/settings/SensorReadBack.h"

namespace kavrim::ui {
namespace {

// Lists what a sensor module reported as names and values, one grid row for each entry of
// SensorReadBackRows. The constructor takes the names from an empty SensorState, and ShowRead
// later fills in only the values, by position. SensorReadBackRows must therefore give the same
// rows in the same order for any state.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

SensorRdListCtrl::SensorRdListCtrl(QWidget* parent) : GridList(parent) {
    SetColumns(
        {GridColumn(QStringLiteral("Название параметра")), GridColumn(QStringLiteral("Значение"))});
    SetCellMargin(1.2);
    std::vector<GridRow> rows;
    // Stays -1 when no entry is a title; with several, the last one counts.
    int title = -1;
    for (const SensorReadBackRow& row : SensorReadBackRows(SensorState{})) {
        if (row.title) {
            title = static_cast<int>(rows.size());
        }
        rows.push_back(GridRow{{Text(row.label)}, 0});
    }
    AppendRows(std::move(rows));
    SetBoldHook([title](int row, int) { return row == title; });
    SetTitleRow(title);
    FitColumns();
}

void SensorRdListCtrl::ShowRead(const SensorState& sensor) {
    int row = 0;
    // The module's texts come in its code page.
    for (const SensorReadBackRow& entry : SensorReadBackRows(sensor)) {
        if (!entry.title) {
            SetCellText(row, kValueColumn, Text(Cp1251ToUtf8(entry.value)));
        }
        ++row;
    }
}

void SensorRdListCtrl::ClearRead() {
    ClearColumn(kValueColumn);
}

void SensorRdListCtrl::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    FitColumns();
}

// Two thirds of the client width for the names, the rest for the values.
void SensorRdListCtrl::FitColumns() {
    const int client = ClientWidth();
    // A width of 301 gives 200 for the names and 101 for the values, so integer rounding leaves no
    // gap.
    const int names = client * 2 / 3;
    horizontalHeader()->resizeSection(kNameColumn, names);
    horizontalHeader()->resizeSection(kValueColumn, std::max(0, client - names));
}

}  // namespace kavrim::ui
