// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/JournalDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include "ui/kit/JournalModel.h"

namespace kavrim::ui {
namespace {

// The room the style leaves between a cell's edge and its text.
int TextMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

QFont CellFont(const QStyleOptionViewItem& option, const GridColumn& column) {
    QFont font = option.font;
    // The column alone decides the weight, overriding that of the view's font. The model's font
    // role is not asked for here, so a change of cell font has to be made in this function.
    font.setBold(column.bold);
    return font;
}

}  // namespace

// Only a reference to the model is kept, so the model must live as long as cells are drawn or
// measured through this delegate.
JournalDelegate::JournalDelegate(const JournalModelBase& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

void JournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const GridColumn& column = model_.Column(index.column());
    QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = CellFont(option, column);
    const QFontMetrics metrics(font);
    const int margin = TextMargin(option);
    const QRect place = option.rect.adjusted(margin, 0, -margin, 0);
    // Placed by hand and drawn at a point: drawing into a rectangle with alignment flags lays
    // the text out once more, and a journal read draws a screenful of cells at its end.
    int width = metrics.horizontalAdvance(text);
    if (width > place.width()) {
        text = metrics.elidedText(text, Qt::ElideRight, place.width());
        width = metrics.horizontalAdvance(text);
    }
    int x = place.left();
    if (column.alignment & Qt::AlignRight) {
        x = place.right() + 1 - width;
    } else if (column.alignment & Qt::AlignHCenter) {
        x = place.left() + (place.width() - width) / 2;
    }
    const int y = place.top() + (place.height() - metrics.height()) / 2 + metrics.ascent();
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
        QPalette::Text));
    painter->drawText(QPoint(x, y), text);
    painter->restore();
}

QSize JournalDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QFont font = CellFont(option, model_.Column(index.column()));
    const QFontMetrics metrics(font);
    return QSize(
        metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * TextMargin(option),
        metrics.height());
}

}  // namespace kavrim::ui
