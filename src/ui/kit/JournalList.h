// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/kit/JournalModel.h"
#include "ui/kit/ListView.h"

namespace kavrim::ui {

// The list of a journal page: the grid kit's look over a JournalModel, whose rows cannot be
// chosen. The owner makes the model (JournalModel<Record>) and hands it over.
class JournalList : public ListView {
    Q_OBJECT

  public:
    explicit JournalList(QWidget* parent = nullptr);

    // Shows `model` (the list does not own it) with column widths from its columns.
    void SetJournal(JournalModelBase* model);
    JournalModelBase* Journal() const { return journal_; }
    // Sets the column widths again (the stretching column takes what the others leave).
    void FitColumns();

  protected:
    bool Sortable(int column) const override;
    int SortedColumn() const override;
    Qt::SortOrder SortedOrder() const override;
    int Rows() const override;

  private:
    JournalModelBase* journal_ = nullptr;
    QAbstractItemDelegate* delegate_ = nullptr;
};

}  // namespace kavrim::ui
