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
    font.setBold(column.bold);
    return font;
}

}  // namespace

JournalDelegate::JournalDelegate(const JournalModelBase& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

void JournalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const GridColumn& column = model_.Column(index.column());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFont font = CellFont(option, column);
    const int margin = TextMargin(option);
    const QRect place = option.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setFont(font);
    painter->setPen(option.palette.color(
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled,
        QPalette::Text));
    painter->drawText(place, static_cast<int>(column.alignment | Qt::TextSingleLine),
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, place.width()));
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
