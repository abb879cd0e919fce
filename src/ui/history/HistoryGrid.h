// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The read-only lists of the history window, on the grid kit: every column as wide as its
// widest text (title or cell), or its own width when that is more, so that nothing is cut and
// a list narrower than its columns scrolls; the last column takes what is left of a wider list.
class HistoryList final : public GridList {
    Q_OBJECT

  public:
    explicit HistoryList(QWidget* parent = nullptr) : GridList(parent) {}

    // Measures the columns' texts again (after the rows changed).
    void FitColumns();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The measured widths, and the last column given what a wider list leaves.
    void Spread();

    std::vector<int> fitted_;
};

// A column as wide as the longer of its title and `sample` in the list's font.
GridColumn FittedColumn(const GridList& list, const QString& title, const QString& sample);

// Replaces the rows, keeping the chosen row (by its item data) chosen when it is still there:
// the window redraws its lists at every new recording without losing the user's place. The
// columns are fitted to the new rows.
void ReplaceRows(HistoryList& list, std::vector<GridRow> rows);

// The item data of the chosen row; -1 when none is chosen.
std::int64_t ChosenItem(const GridList& list);
// Chooses the row with this item data; false when there is none.
bool ChooseItem(GridList& list, std::int64_t item);

}  // namespace kavrim::ui
