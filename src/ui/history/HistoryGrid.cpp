// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/history/HistoryGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <algorithm>

namespace kavrim::ui {

// Keeps a list's column widths and its chosen row steady while its rows are swapped. A row is
// known by its item data, not by its position, so ReplaceRows notes that number, refills the list
// with the selection model's signals blocked and looks the number up again. FitColumns measures
// the texts into fitted_ once per refill, and Spread reapplies those widths at each resize.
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
    // A view can keep a current cell after its row was deselected, so a valid index alone does not
    // count as a choice.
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
    fitted_.assign(static_cast<std::size_t>(ColumnCount()), 0);
    for (int column = 0; column < ColumnCount(); ++column) {
        resizeColumnToContents(column);  // the widest cell or the title
        // A column declared 120 wide whose longest text needs 80 stays at 120; with a text of 150
        // it grows to 150.
        fitted_[static_cast<std::size_t>(column)] =
            std::max(header->sectionSize(column), Model().Column(column).width);
    }
    Spread();
}

void HistoryList::Spread() {
    QHeaderView* header = horizontalHeader();
    int total = 0;
    for (std::size_t column = 0; column < fitted_.size(); ++column) {
        header->resizeSection(static_cast<int>(column), fitted_[column]);
        total += fitted_[column];
    }
    // Widths of 100 and 60 in a viewport of 200 leave 40, so the last column becomes 100. Before
    // the first FitColumns fitted_ is empty and nothing is resized.
    const int room = viewport()->width() - total;
    if (!fitted_.empty() && room > 0) {
        const int last = static_cast<int>(fitted_.size()) - 1;
        header->resizeSection(last, fitted_.back() + room);
    }
}

void HistoryList::resizeEvent(QResizeEvent* event) {
    GridList::resizeEvent(event);
    Spread();  // the contents are measured when the rows change, not at every resize
}

void ReplaceRows(HistoryList& list, std::vector<GridRow> rows) {
    // Read before ClearRows, which takes the selection away with the rows.
    const std::int64_t chosen = ChosenItem(list);
    // Listeners hear nothing of the refill, so a caller that shows details of the chosen row must
    // refresh them itself.
    const QSignalBlocker quiet(list.selectionModel());
    list.ClearRows();
    list.AppendRows(std::move(rows));
    if (chosen >= 0) {
        ChooseItem(list, chosen);
    }
    list.FitColumns();
}

}  // namespace kavrim::ui
