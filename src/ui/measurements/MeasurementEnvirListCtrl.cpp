// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measurements/MeasurementEnvirListCtrl.h"

#include "ui/measurements/RowShadeColour.h"

namespace kavrim::ui {

MeasurementEnvirListCtrl::MeasurementEnvirListCtrl(QWidget* parent) : GridList(parent) {
    SetColumns({GridColumn(QStringLiteral("Параметр"), 150),
                GridColumn(QStringLiteral("Показания")).Stretch()});
    SetCellMargin(1.2);
    SetRowsSelectable(false);
    const DeviceState nothingRead;
    std::vector<GridRow> rows;
    for (const MeasurementEnvironmentRow& row : MeasurementEnvironmentRows(nothingRead)) {
        // Just the label is given here; Show fills the value cell.
        rows.push_back(GridRow{{QString::fromStdString(row.label)}, 0});
    }
    AppendRows(std::move(rows));
    SetColourHook([this](int row, int) {
        CellColours colours;
        if (row >= 0 && row < kEnvironmentRowCount && alarms_[static_cast<std::size_t>(row)]) {
            colours.background = ShadeColour(RowShade::kAlarm);
        }
        return colours;
    });
    SetBoldHook([this](int row, int column) {
        return column == kLabelColumn && row >= 0 && row < kEnvironmentRowCount &&
               boldLabels_[static_cast<std::size_t>(row)];
    });
    // Has to follow AppendRows, since Show writes into existing rows.
    Show(nothingRead);
}

void MeasurementEnvirListCtrl::Show(const DeviceState& state) {
    const auto rows = MeasurementEnvironmentRows(state);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SetCellText(static_cast<int>(i), kValueColumn, QString::fromStdString(rows[i].value));
        alarms_[i] = rows[i].alarm;
        boldLabels_[i] = rows[i].boldLabel;
    }
    // The hooks' flags are plain arrays, so the cells are refreshed once all of them are up to
    // date.
    RefreshCells();
}

}  // namespace kavrim::ui
