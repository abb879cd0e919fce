// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/HistoryGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace kavrim::ui {

GridColumn FittedColumn(const GridList& list, const QString& title, const QString& sample) {
    const QFontMetrics metrics(list.font());
    QFont bold = list.font();
    bold.setBold(true);
    const int width =
        std::max(QFontMetrics(bold).horizontalAdvance(title), metrics.horizontalAdvance(sample));
    // Room for the cell's margins and the header's sort mark.
    return GridColumn(title, width + 4 * metrics.averageCharWidth());
}

std::int64_t ChosenItem(const GridList& list) {
    const QModelIndex current = list.currentIndex();
    if (!current.isValid() || list.selectionModel() == nullptr ||
        !list.selectionModel()->isRowSelected(current.row(), {})) {
        return -1;
    }
    return list.ItemData(current.row());
}

bool ChooseItem(GridList& list, std::int64_t item) {
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.ItemData(row) == item) {
            list.selectRow(row);
            list.scrollTo(list.Model().index(row, 0));
            return true;
        }
    }
    return false;
}

void HistoryList::FitColumns() {
    QHeaderView* header = horizontalHeader();
    int total = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        resizeColumnToContents(column);  // the widest cell or the title
        const int own = Model().Column(column).width;
        if (header->sectionSize(column) < own) {
            header->resizeSection(column, own);
        }
        total += header->sectionSize(column);
    }
    const int last = ColumnCount() - 1;
    const int room = viewport()->width() - total;
    if (last >= 0 && room > 0) {
        header->resizeSection(last, header->sectionSize(last) + room);
    }
}

void HistoryList::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    FitColumns();
}

void ReplaceRows(HistoryList& list, std::vector<GridRow> rows) {
    const std::int64_t chosen = ChosenItem(list);
    const QSignalBlocker quiet(list.selectionModel());
    list.ClearRows();
    list.AppendRows(std::move(rows));
    if (chosen >= 0) {
        ChooseItem(list, chosen);
    }
    list.FitColumns();
}

}  // namespace kavrim::ui
