// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/kit/GridModel.h"
#include "ui/kit/GridTraits.h"
#include "ui/kit/ListView.h"

namespace kavrim::ui {

class GridDelegate;

// The list control of the tool's pages: a grid of text cells with a header, edited in place
// by the editor of each column or of each cell, with check boxes and write marks in cells,
// owner colours and bold cells, sorting by the columns that allow it and a text shown while it
// has no rows. Rows and columns are numbered from 0 in the order shown.
//
// The owner hears of the user's doings through two callbacks: an edit ended in a cell
// (SetEditComplete, called once per committed edit with the text or the chosen key) and a
// check box toggled (SetCheckToggled). Changes made through this interface call neither.
class GridList : public ListView {
    Q_OBJECT

  public:
    explicit GridList(QWidget* parent = nullptr);
    ~GridList() override;

    // Replaces the columns; the sort order is dropped.
    void SetColumns(std::vector<GridColumn> columns);
    int ColumnCount() const { return model_->ColumnCount(); }

    // The row index the new row got (the last one unless the list is sorted).
    int AppendRow(GridRow row) { return model_->AppendRow(std::move(row)); }
    // Many rows at once: one notification, drawn once; a sorted list sorts them in.
    void AppendRows(std::vector<GridRow> rows) { model_->AppendRows(std::move(rows)); }
    void ClearRows() { model_->ClearRows(); }
    int RowCount() const { return model_->RowCount(); }

    void SetCellText(int row, int column, const QString& text) {
        model_->SetText(row, column, text);
    }
    QString CellText(int row, int column) const { return model_->Text(row, column); }
    // The text as drawn (a password as mask characters).
    QString ShownText(int row, int column) const { return model_->ShownText(row, column); }
    void SetCellKey(int row, int column, int key) { model_->SetKey(row, column, key); }
    int CellKey(int row, int column) const { return model_->Key(row, column); }
    void SetCellImage(int row, int column, CellImage image) {
        model_->SetImage(row, column, image);
    }
    CellImage CellImageAt(int row, int column) const { return model_->Image(row, column); }
    void SetChecked(int row, int column, bool checked) {
        model_->SetImage(row, column, checked ? CellImage::kChecked : CellImage::kUnchecked);
    }
    bool IsChecked(int row, int column) const { return model_->IsChecked(row, column); }
    void ClearColumn(int column) { model_->ClearColumn(column); }

    // A cell's own editor, in place of its column's.
    void SetCellEditor(int row, int column, EditorTrait editor) {
        model_->SetCellEditor(row, column, std::move(editor));
    }
    const EditorTrait& CellEditor(int row, int column) const { return model_->Editor(row, column); }
    // A group row: bold title and a check box in the first column, nothing to edit elsewhere;
    // the title may run on over the empty cells of the row.
    void SetGroupRow(int row, bool checked) {
        model_->SetGroupRow(row, checked);
        SetTitleRow(row);
    }
    // A row whose first cell runs on over the row's other cells, so that a long title is not cut.
    void SetTitleRow(int row) { setSpan(row, 0, 1, ColumnCount()); }
    bool IsGroupRow(int row) const { return model_->IsGroupRow(row); }

    void SetItemData(int row, std::int64_t value) { model_->SetItemData(row, value); }
    std::int64_t ItemData(int row) const { return model_->ItemData(row); }

    // Opens the editor of a cell as a click would; false when the cell has none.
    bool EditCell(int row, int column);
    // Where a cell's check box is, in viewport coordinates.
    QRect CheckRect(int row, int column) const;

    // Rows that cannot be chosen: no selection, no highlighted row, clicks move nothing.
    void SetRowsSelectable(bool selectable);
    bool RowsSelectable() const { return model_->RowsSelectable(); }

    void SetEditComplete(GridModel::EditCallback callback) {
        model_->SetEditCallback(std::move(callback));
    }
    void SetCheckToggled(GridModel::CheckCallback callback) {
        model_->SetCheckCallback(std::move(callback));
    }
    // Asked for each cell as it is drawn; RefreshCells draws all again after their answers
    // changed.
    void SetColourHook(GridModel::ColourHook hook) { model_->SetColourHook(std::move(hook)); }
    void SetBoldHook(GridModel::BoldHook hook) { model_->SetBoldHook(std::move(hook)); }
    void RefreshCells() { model_->RefreshCells(); }

    // -1 while the rows are in the order they were added.
    int SortColumn() const { return model_->SortColumn(); }
    Qt::SortOrder SortOrder() const { return model_->SortOrder(); }

    GridModel& Model() { return *model_; }
    const GridModel& Model() const { return *model_; }

  protected:
    bool Sortable(int column) const override { return model_->Column(column).sortable; }
    int SortedColumn() const override { return model_->SortColumn(); }
    Qt::SortOrder SortedOrder() const override { return model_->SortOrder(); }
    int Rows() const override { return model_->RowCount(); }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    void KeepCurrentUnlessSelectable(const std::function<void()>& handle);

    GridModel* model_;
    GridDelegate* delegate_;
};

}  // namespace kavrim::ui
