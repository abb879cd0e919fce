// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace kavrim::ui {

class JournalModelBase;

// Draws the cells of a journal list: plain text in its column's alignment and weight, cut with
// an ellipsis when it does not fit. A journal has no images, check boxes, editors or chosen rows,
// so the cell is drawn directly instead of through the style's general item drawing, which is
// what a list of tens of thousands of rows spends its time on when it is scrolled through.
class JournalDelegate final : public QStyledItemDelegate {
    Q_OBJECT

  public:
    JournalDelegate(const JournalModelBase& model, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    const JournalModelBase& model_;
};

}  // namespace kavrim::ui
