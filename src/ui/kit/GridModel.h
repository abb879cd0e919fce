// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ui/kit/GridTraits.h"

namespace kavrim::ui {

// The rows of a GridList: cell texts, drop-down keys, images and editors, the value each row
// carries for its owner, and the owner's colour and font hooks. Only the delegate's commit of
// an editor (EditRole) and a click on a check box (CheckStateRole) change a cell through
// setData, so only the user's own edits reach the edit and check callbacks; the owner writes
// cells through the Set functions.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    using EditCallback = std::function<void(const GridEdit& edit)>;
    using CheckCallback = std::function<void(int row, int column, bool checked)>;
    using ColourHook = std::function<CellColours(int row, int column)>;
    using BoldHook = std::function<bool(int row, int column)>;

    explicit GridModel(QObject* parent = nullptr);

    void SetColumns(std::vector<GridColumn> columns);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const GridColumn& Column(int column) const;

    // While the list is sorted a new row takes its place in the order; the row it went to.
    int AppendRow(GridRow row);
    // Many rows with one notification to the view.
    void AppendRows(std::vector<GridRow> rows);
    void ClearRows();
    int RowCount() const { return static_cast<int>(rows_.size()); }

    void SetText(int row, int column, const QString& text);
    // The text as stored (a masked cell's real text, a drop-down cell's item text).
    QString Text(int row, int column) const;
    // The text as drawn.
    QString ShownText(int row, int column) const;
    // Chooses the item of a drop-down cell; its text becomes the cell's text.
    void SetKey(int row, int column, int key);
    int Key(int row, int column) const;
    void SetImage(int row, int column, CellImage image);
    CellImage Image(int row, int column) const;
    // Empties the texts (and keys) of one column in every row.
    void ClearColumn(int column);

    void SetCellEditor(int row, int column, EditorTrait editor);
    // The editor in effect: the cell's own, else a group row's check box in the first column
    // (and no editor in the others), else the column's.
    const EditorTrait& Editor(int row, int column) const;

    // A group row: a bold title with a check box in the first column.
    void SetGroupRow(int row, bool checked);
    bool IsGroupRow(int row) const;
    bool IsChecked(int row, int column) const { return Image(row, column) == CellImage::kChecked; }

    void SetItemData(int row, std::int64_t value);
    std::int64_t ItemData(int row) const;

    void SetRowsSelectable(bool selectable);
    bool RowsSelectable() const { return rowsSelectable_; }

    void SetEditCallback(EditCallback callback) { onEdit_ = std::move(callback); }
    void SetCheckCallback(CheckCallback callback) { onCheck_ = std::move(callback); }
    void SetColourHook(ColourHook hook) { colourHook_ = std::move(hook); }
    void SetBoldHook(BoldHook hook) { boldHook_ = std::move(hook); }
    // Asks the view to draw every cell again, after the state the hooks look at changed.
    void RefreshCells();

    // -1 while the rows are in the order they were added.
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }
    // Only sortable columns sort; the rows keep their item data.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    struct Cell {
        QString text;
        int key = -1;
        CellImage image = CellImage::kNone;
        std::optional<EditorTrait> editor;
    };
    struct Row {
        std::vector<Cell> cells;
        std::int64_t itemData = 0;
        bool group = false;
    };
    // What a row is sorted by: the number a text reads as, else the text.
    struct SortKey {
        bool numeric = false;
        double number = 0;
        QString text;
    };

    const Cell* CellAt(int row, int column) const;
    Cell* CellAt(int row, int column);
    Row MakeRow(GridRow source) const;
    SortKey KeyOf(const Row& row) const;
    static SortKey KeyOfText(const QString& text);
    bool Before(const SortKey& a, const SortKey& b) const;
    int SortedPosition(const Row& row) const;
    void SortRows();
    void CellChanged(int row, int column);
    QVariant CellFont(int row, int column) const;

    std::vector<GridColumn> columns_;
    std::vector<Row> rows_;
    bool rowsSelectable_ = true;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    EditCallback onEdit_;
    CheckCallback onCheck_;
    ColourHook colourHook_;
    BoldHook boldHook_;
    QIcon writtenIcon_;
    QIcon failedIcon_;
};

}  // namespace kavrim::ui
