// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/ControlTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <string>

#include "ui/kit/GridList.h"
#include "ui/kit/IpAddressEdit.h"

namespace kavrim::ui {
namespace {

// Turns a table of control descriptions into the child widgets of a dialog and finds them again by
// id. BuildControls takes the entries in order, has Create make each widget, names it by its id
// and enters its pixel place in the dialog's DialogLayout. That object name is what RequireControl
// later searches for. The size functions convert dialog units with the dialog's font, so the font
// has to be set before any of them or BuildControls runs. Mismatches between table and code end in
// a ControlError whose text begins with the control's id and the dialog's class.
std::string ControlName(const QWidget* dialog, int id) {
    return "control " + std::to_string(id) + " of " + dialog->metaObject()->className();
}

// Turns typed letters into capitals as they are typed.
class UpperCaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    // QLineEdit passes its text by reference and takes over the changed text, so "ab1" becomes
    // "AB1". Nothing is ever refused, the empty text included.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// `radioGroup` carries the current group from one call to the next, so the caller must keep one
// pointer for the whole table. Returns null when a kCustom entry has no factory or the factory
// makes nothing; BuildControls turns that into an error.
QWidget* Create(QWidget* dialog, const ControlSpec& control, QButtonGroup*& radioGroup,
                const CustomControls& custom) {
    const QString text = QString::fromUtf8(control.text != nullptr ? control.text : "");
    switch (control.kind) {
        case ControlKind::kLabel:
            return new QLabel(text, dialog);
        case ControlKind::kHiddenLabel: {
            auto* label = new QLabel(text, dialog);
            // An explicit hide() keeps the label hidden when the dialog is shown, until the code
            // shows it itself.
            label->hide();
            return label;
        }
        case ControlKind::kButton:
            return new QPushButton(text, dialog);
        case ControlKind::kDefaultButton: {
            auto* button = new QPushButton(text, dialog);
            button->setDefault(true);
            return button;
        }
        case ControlKind::kCheckBox:
            return new QCheckBox(text, dialog);
        case ControlKind::kRadioButtonFirst:
        case ControlKind::kRadioButton: {
            auto* radio = new QRadioButton(text, dialog);
            // A group runs from its first button to the first button of the next group,
            // whatever other controls stand between its buttons.
            if (control.kind == ControlKind::kRadioButtonFirst || radioGroup == nullptr) {
                // A kRadioButton with no group before it starts one as well. Without groups Qt
                // would make all the radio buttons of one parent exclude each other.
                radioGroup = new QButtonGroup(dialog);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            return radio;
        }
        case ControlKind::kEdit:
            return new QLineEdit(text, dialog);
        case ControlKind::kDigitsEdit: {
            auto* edit = new QLineEdit(text, dialog);
            // The pattern must match the whole text: "12" and the empty text pass, "12a" is
            // refused. The edit is the validator's parent because setValidator() does not take
            // ownership.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            return edit;
        }
        case ControlKind::kPasswordEdit: {
            auto* edit = new QLineEdit(text, dialog);
            edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case ControlKind::kUpperCaseEdit: {
            auto* edit = new QLineEdit(text, dialog);
            edit->setValidator(new UpperCaseValidator(edit));
            return edit;
        }
        case ControlKind::kIpAddress:
            return new IpAddressEdit(dialog);
        case ControlKind::kComboList:
            return new QComboBox(dialog);
        case ControlKind::kComboEdit: {
            auto* combo = new QComboBox(dialog);
            combo->setEditable(true);
            return combo;
        }
        case ControlKind::kListView:
            return new GridList(dialog);
        case ControlKind::kTabs:
            return new QTabWidget(dialog);
        case ControlKind::kProgressBar: {
            auto* bar = new QProgressBar(dialog);
            bar->setTextVisible(false);
            // Still a bar, and room for the buttons beside it in a narrow window.
            bar->setMinimumWidth(2 * bar->fontMetrics().height());
            return bar;
        }
        case ControlKind::kCustom:
            return custom ? custom(control.id, dialog) : nullptr;
    }
    return nullptr;
}

}  // namespace

// The order of the table matters beyond the radio groups: Qt chains keyboard focus in the order of
// creation, so it also sets the default Tab order.
void BuildControls(QWidget* dialog, std::span<const ControlSpec> controls,
                   const CustomControls& custom) {
    const DialogUnits units(dialog->font());
    DialogLayout* layout = DialogLayout::Of(dialog);
    if (layout == nullptr) {
        layout = new DialogLayout(dialog, dialog->size());
    }
    QButtonGroup* radioGroup = nullptr;
    for (const ControlSpec& control : controls) {
        QWidget* widget = Create(dialog, control, radioGroup, custom);
        if (widget == nullptr) {
            // The widgets made so far are already children of the dialog and are deleted with it.
            throw ControlError(ControlName(dialog, control.id) + ": nothing made it");
        }
        widget->setObjectName(QString::number(control.id));
        QRect place = units.Rect(control.x, control.y, control.width, control.height);
        const QSize natural = widget->sizeHint();
        // Texts beside a box or standing alone are never cut: the places of the tables were
        // drawn for one dialog font, the desktop's may be wider.
        const bool wholeText = control.kind == ControlKind::kLabel ||
                               control.kind == ControlKind::kCheckBox ||
                               control.kind == ControlKind::kRadioButtonFirst ||
                               control.kind == ControlKind::kRadioButton;
        // A label placed 60 pixels wide whose text needs 75 becomes 75 wide, while one that needs
        // 40 keeps its 60. Buttons and edits keep the table's width unless it is 0. The left edge
        // does not move, so a widened text grows to the right.
        if (control.width == 0 || (wholeText && natural.width() > place.width())) {
            place.setWidth(natural.width());
        }
        if (control.height == 0) {
            place.setHeight(natural.height());
        }
        layout->Add(widget, place, control.resize);
    }
}

QWidget* RequireControl(const QWidget* dialog, int id) {
    // The search covers nested children too and returns one match, so the shared name "-1" cannot
    // pick out a particular label.
    auto* found = dialog->findChild<QWidget*>(QString::number(id));
    if (found == nullptr) {
        throw ControlError(ControlName(dialog, id) + ": there is none");
    }
    return found;
}

// `found` must not be null, since its run-time class goes into the message. The RequireControl
// template relies on this never returning: otherwise it would hand back a null pointer.
void ThrowWrongControl(const QWidget* dialog, int id, const QWidget* found, const char* wanted) {
    throw ControlError(ControlName(dialog, id) + ": a " + found->metaObject()->className() +
                       ", not a " + wanted);
}

QSize DialogSize(const QWidget* dialog, int widthUnits, int heightUnits) {
    const DialogUnits units(dialog->font());
    return QSize(units.X(widthUnits), units.Y(heightUnits));
}

void SetDialogSize(QWidget* dialog, int widthUnits, int heightUnits) {
    const QSize size = DialogSize(dialog, widthUnits, heightUnits);
    if (DialogLayout* layout = DialogLayout::Of(dialog)) {
        layout->SetBaseSize(size);
    } else {
        new DialogLayout(dialog, size);
    }
    dialog->resize(size);
}

void SetFixedDialogSize(QWidget* dialog, int widthUnits, int heightUnits) {
    SetDialogSize(dialog, widthUnits, heightUnits);
    // Fixes the size the dialog really has after resize(), which Qt keeps within the widget's
    // minimum and maximum size.
    dialog->setFixedSize(dialog->size());
}

QWidget* BuiltFixedDialog(QWidget* dialog, int widthUnits, int heightUnits,
                          std::span<const ControlSpec> controls) {
    // The size comes first, so that the DialogLayout exists with the intended starting size.
    // Otherwise BuildControls would make one from whatever size the dialog has at that moment.
    SetFixedDialogSize(dialog, widthUnits, heightUnits);
    BuildControls(dialog, controls);
    return dialog;
}

}  // namespace kavrim::ui
