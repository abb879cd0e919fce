// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/JournalList.h"

#include "ui/kit/JournalDelegate.h"

namespace kavrim::ui {

// Shows a journal model in a read-only list without selection that still takes the keyboard focus.
// SetJournal swaps the model, and the other methods answer from journal_, with neutral values
// while it is null.
JournalList::JournalList(QWidget* parent) : ListView(parent) {
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
}

void JournalList::SetJournal(JournalModelBase* model) {
    journal_ = model;
    setModel(model);
    QAbstractItemDelegate* old = delegate_;
    // The delegate holds a reference to its model, so each model gets a delegate of its own.
    delegate_ = model != nullptr ? new JournalDelegate(*model, this) : nullptr;
    setItemDelegate(delegate_);
    // Deleted only after the view has let go of it; deleting a null pointer on the first call does
    // nothing.
    delete old;
    FitColumns();
    ShowSortIndicator();
}

void JournalList::FitColumns() {
    if (journal_ == nullptr) {
        return;
    }
    for (int column = 0; column < journal_->ColumnCount(); ++column) {
        ApplyColumnWidth(column, journal_->Column(column));
    }
}

bool JournalList::Sortable(int column) const {
    return journal_ != nullptr && journal_->Column(column).sortable;
}

int JournalList::SortedColumn() const {
    return journal_ != nullptr ? journal_->SortColumn() : -1;
}

Qt::SortOrder JournalList::SortedOrder() const {
    return journal_ != nullptr ? journal_->SortOrder() : Qt::AscendingOrder;
}

int JournalList::Rows() const {
    return journal_ != nullptr ? journal_->RowCount() : 0;
}

}  // namespace kavrim::ui
