// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/GridList.h"

#include <QMouseEvent>
#include <QScrollBar>

#include "ui/kit/GridDelegate.h"

namespace kavrim::ui {

// Joins a GridModel and a GridDelegate in one table view, decides how editing starts and turns
// cell numbers into viewport geometry. Both helpers are children of the view, and the model is
// made first because the delegate takes a reference to it. Mouse and focus handlers pass through
// one guard, which lets the base class act and then puts the current cell back if rows cannot be
// chosen.
GridList::GridList(QWidget* parent)
    : ListView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(*model_, this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Not the item views' edit key F2: F2 is the program's read command.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::AnyKeyPressed);
}

GridList::~GridList() = default;

void GridList::SetColumns(std::vector<GridColumn> columns) {
    model_->SetColumns(std::move(columns));
    for (int column = 0; column < model_->ColumnCount(); ++column) {
        ApplyColumnWidth(column, model_->Column(column));
    }
    ShowSortIndicator();
}

// Check boxes and read-only cells lack the editable flag, so they are refused before the view
// scrolls.
bool GridList::EditCell(int row, int column) {
    const QModelIndex cell = model_->index(row, column);
    if (!cell.isValid() || !model_->flags(cell).testFlag(Qt::ItemIsEditable)) {
        return false;
    }
    scrollTo(cell);
    return edit(cell, QAbstractItemView::AllEditTriggers, nullptr);
}

QRect GridList::CheckRect(int row, int column) const {
    const QModelIndex cell = model_->index(row, column);
    if (!cell.isValid()) {
        return {};
    }
    // The option is built as for painting, with the cell's visible rectangle, because the style
    // places the box within it.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(cell);
    return delegate_->CheckRect(option, cell);
}

void GridList::SetRowsSelectable(bool selectable) {
    model_->SetRowsSelectable(selectable);
    setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                : QAbstractItemView::NoSelection);
    // The new mode does not remove what is already chosen, so the selection and the current cell
    // are dropped here.
    if (!selectable) {
        clearSelection();
        selectionModel()->clearCurrentIndex();
    }
    viewport()->update();
}

void GridList::mousePressEvent(QMouseEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::mousePressEvent(event); });
}

void GridList::mouseReleaseEvent(QMouseEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::mouseReleaseEvent(event); });
}

void GridList::focusInEvent(QFocusEvent* event) {
    KeepCurrentUnlessSelectable([&] { QTableView::focusInEvent(event); });
}

// Clicks and focus still reach the view (a check box toggles on the release), but when rows are
// not selectable the cell they would make current is refused.
void GridList::KeepCurrentUnlessSelectable(const std::function<void()>& handle) {
    if (RowsSelectable()) {
        handle();
        return;
    }
    // Persistent, because handling a click can run the owner's callback, which may insert or sort
    // rows.
    const QPersistentModelIndex current = currentIndex();
    handle();
    if (currentIndex() != current) {
        // NoUpdate moves the current cell without selecting anything.
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace kavrim::ui
