// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/GridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/kit/GridModel.h"

namespace kavrim::ui {
namespace {

// A drop-down that remembers whether its list was opened: a choice made in the open list ends
// the edit at once, while the arrow keys on the closed drop-down only move through the items
// until Enter or leaving the cell.
class GridComboEditor final : public QComboBox {
  public:
    using QComboBox::QComboBox;
    // The flag is set before the list opens and is not cleared afterwards, so it holds for the
    // rest of this editor's life.
    void showPopup() override {
        listOpened_ = true;
        QComboBox::showPopup();
    }
    bool ListOpened() const { return listOpened_; }

  private:
    bool listOpened_ = false;
};

// A length limit of 0 or less leaves the line edit's own default in force.
QLineEdit* MakeLineEdit(QWidget* parent, const EditorTrait& trait) {
    auto* edit = new QLineEdit(parent);
    if (trait.maxLength > 0) {
        edit->setMaxLength(trait.maxLength);
    }
    // Every text these patterns match whole is acceptable, so Enter always ends the edit; what
    // the number means is for the owner to read.
    const char* pattern = nullptr;
    // Plain text gets no pattern and so takes any character. The number pattern takes "-1,5", ".5"
    // and the empty text, but not "1e5".
    switch (trait.kind) {
        case EditorKind::kDigits:
            pattern = "[0-9]*";
            break;
        case EditorKind::kFloat:
            pattern = "[-+]?[0-9]*([.,][0-9]*)?";
            break;
        case EditorKind::kMasked:
            edit->setEchoMode(QLineEdit::Password);
            break;
        default:
            break;
    }
    if (pattern != nullptr) {
        // The line edit is the validator's parent, so the two are deleted together.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(pattern)), edit));
    }
    return edit;
}

}  // namespace

// The delegate keeps a reference to the model, not a copy, so it sees the cell editors and row
// settings in effect at each call. The model must outlive its use here.
GridDelegate::GridDelegate(const GridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    (void)option;
    const EditorTrait& trait = model_.Editor(index.row(), index.column());
    switch (trait.kind) {
        case EditorKind::kText:
        case EditorKind::kDigits:
        case EditorKind::kFloat:
        case EditorKind::kMasked:
            return MakeLineEdit(parent, trait);
        case EditorKind::kDate: {
            auto* date = new QDateEdit(parent);
            date->setDisplayFormat(QString::fromLatin1(kGridDateFormat));
            date->setCalendarPopup(true);
            return date;
        }
        case EditorKind::kCombo: {
            auto* combo = new GridComboEditor(parent);
            for (const ComboItem& item : trait.items) {
                // The key travels as the item's data: setEditorData finds the item by it and
                // setModelData reads it back, so items may share a text but not a key.
                combo->addItem(item.text, item.key);
            }
            // With no count given the whole list shows, 12 items as 12 lines; an empty list still
            // asks for one line.
            combo->setMaxVisibleItems(trait.visibleItems > 0
                                          ? trait.visibleItems
                                          : std::max(1, static_cast<int>(trait.items.size())));
            // This method is const but the signals are not, hence the cast. The delegate is also
            // the connection's context, so the connection ends when either object goes.
            auto* self = const_cast<GridDelegate*>(this);
            connect(combo, &QComboBox::activated, self, [self, combo] {
                if (combo->ListOpened()) {
                    // The order matters: the value is stored while the view still ties the editor
                    // to its cell, and only then is the editor closed.
                    emit self->commitData(combo);
                    emit self->closeEditor(combo);
                }
            });
            return combo;
        }
        case EditorKind::kNone:
        case EditorKind::kCheck:
            break;
    }
    // No editor opens for these kinds; a check box changes through the check state in the model's
    // setData instead.
    return nullptr;
}

// The edit value is a key for a drop-down and text for the other editors. The cast names QComboBox
// because GridComboEditor has no Q_OBJECT of its own.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A key that no item has gives index -1, so the drop-down opens with nothing chosen.
        combo->setCurrentIndex(combo->findData(value.toInt()));
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        const QDate shown =
            QDate::fromString(value.toString(), QString::fromLatin1(kGridDateFormat));
        // A text that is empty or not in the grid's date format opens the picker at today, and
        // committing it then stores today's date.
        date->setDate(shown.isValid() ? shown : QDate::currentDate());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value.toString());
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // With nothing chosen there is no key to store, and the cell keeps its old key and text.
        if (combo->currentIndex() >= 0) {
            model->setData(index, combo->currentData(), Qt::EditRole);
        }
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, date->date().toString(QString::fromLatin1(kGridDateFormat)),
                       Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    // A list whose rows cannot be chosen shows no sign of a chosen cell either.
    if (!model_.RowsSelectable()) {
        // Works on the copy, since the option passed in is const; without this flag the style
        // draws no focus frame.
        shown.state &= ~QStyle::State_HasFocus;
    }
    QStyledItemDelegate::paint(painter, shown, index);
}

// initStyleOption must run first: it tells the style from the cell's data whether there is a check
// box, an icon or text, and the place of the box depends on these.
QRect GridDelegate::CheckRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    const QWidget* widget = shown.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &shown, widget);
}

}  // namespace kavrim::ui
