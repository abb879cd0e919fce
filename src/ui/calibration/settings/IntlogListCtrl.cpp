// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/settings/IntlogListCtrl.h"

#include <QHeaderView>
#include <algorithm>

namespace kavrim::ui {
namespace {

// Lists log records in a numbered column and three value columns that share the remaining width.
// Titles can change at any time without touching the rows, and new records are added below the old
// ones.
constexpr int kNumberWidth = 50;

}  // namespace

IntlogListCtrl::IntlogListCtrl(QWidget* parent) : GridList(parent) {
    SetRowsSelectable(true);
    SetColumnNames({});
}

void IntlogListCtrl::SetColumnNames(const std::vector<QString>& names) {
    // Always three titles: missing ones are left empty and extra ones ignored.
    std::vector<QString> wanted(3);
    std::copy_n(names.begin(), std::min<std::size_t>(names.size(), 3), wanted.begin());
    // The column count test lets the constructor's call without names go on to create the columns.
    if (ColumnCount() != 0 && wanted == names_) {
        return;
    }
    names_ = std::move(wanted);
    // The rows stay; only the titles change.
    std::vector<GridColumn> columns{GridColumn(QStringLiteral("#"), kNumberWidth)};
    for (const QString& name : names_) {
        columns.emplace_back(name, kNumberWidth);
    }
    SetColumns(std::move(columns));
    ApplyWidths();
}

QString IntlogListCtrl::ColumnName(int column) const {
    return model()->headerData(column, Qt::Horizontal).toString();
}

void IntlogListCtrl::AppendRecords(const SensorIntlog& records) {
    std::vector<GridRow> rows;
    rows.reserve(records.size());
    // Numbering goes on from the rows already there: with 5 rows the next record is 6. Callers
    // should therefore pass only the new records.
    int number = RowCount();
    for (const SensorIntlogRecord& record : records) {
        GridRow row;
        row.texts = {QString::number(++number)};
        for (const std::string& text : record.texts) {
            row.texts.push_back(QString::fromStdString(text));
        }
        rows.push_back(std::move(row));
    }
    AppendRows(std::move(rows));
}

void IntlogListCtrl::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    ApplyWidths();
}

void IntlogListCtrl::ApplyWidths() {
    setColumnWidth(0, kNumberWidth);
    // A client width of 400 and a bar of 15 leave 335, so each column gets 111 and 2 pixels stay
    // unused. The lower bound of 0 keeps a very narrow list from giving negative widths.
    const int third = std::max(0, ClientWidth() - ScrollBarWidth() - kNumberWidth) / 3;
    for (int column = 1; column <= 3; ++column) {
        setColumnWidth(column, third);
    }
}

}  // namespace kavrim::ui
