// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace kavrim::ui {

class GridModel;

// Draws the cells of a GridList and makes the in-place editor of each cell from the editor in
// effect there: line edits with their length limits and character rules, a date picker, a
// drop-down of keyed items. An editor commits when the user ends the edit (Enter, Tab, leaving
// the cell, or choosing an item in an opened drop-down), never while typing; Esc drops it.
class GridDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    GridDelegate(const GridModel& model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // Where the check box of a cell is drawn, for a cell drawn with this option.
    QRect CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  private:
    const GridModel& model_;
};

}  // namespace kavrim::ui
