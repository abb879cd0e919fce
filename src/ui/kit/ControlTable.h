// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <span>
#include <stdexcept>

#include "ui/kit/DialogLayout.h"
#include "ui/kit/DialogUnits.h"

namespace kavrim::ui {

enum class ControlKind {
    kLabel,
    kHiddenLabel,
    kButton,
    kDefaultButton,
    kCheckBox,
    kRadioButtonFirst,  // starts a group of radio buttons, which runs to the next group's first
    kRadioButton,
    kEdit,
    kDigitsEdit,
    kPasswordEdit,
    kUpperCaseEdit,
    kIpAddress,
    kComboList,  // drop-down list, no typing
    kComboEdit,  // drop-down with typing
    kListView,
    kTabs,
    kProgressBar,
    kCustom,  // made by the dialog's own factory (a grid of its own, a graph pane)
};

// One control of a dialog: its id, what it is, its text, its place in dialog units and how it
// follows a change of the dialog's size. A size of 0 takes the control's natural size; a label,
// check box or radio button is never narrower than its text.
struct ControlSpec {
    int id;
    ControlKind kind;
    const char* text;
    int x;
    int y;
    int width;
    int height;
    Resize resize = kStay;
};

// A control table that does not fit the code using it: a missing id or a control of another
// type. Thrown while the dialog is built, so that the mistake shows at once with the id.
class ControlError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Makes the controls of kind kCustom: the widget for `id` as a child of `parent`.
using CustomControls = std::function<QWidget*(int id, QWidget* parent)>;

// Creates the controls as children of `dialog`, each named by its id, placed by the dialog
// units of the dialog's font and entered in its DialogLayout (made here when it has none, with
// the dialog's current size as its starting size). Labels without an id (-1) are named "-1".
void BuildControls(QWidget* dialog, std::span<const ControlSpec> controls,
                   const CustomControls& custom = {});

// A fixed-size dialog with its controls built, returned so that a constructor can look its
// controls up in its member initialisers: RequireControl<QLineEdit>(BuiltFixedDialog(...), id).
QWidget* BuiltFixedDialog(QWidget* dialog, int widthUnits, int heightUnits,
                          std::span<const ControlSpec> controls);

// A control by its id; null when there is none of that type.
template <typename Widget>
Widget* Control(const QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

// The control a dialog's code works with, looked up once after the dialog is built: throws
// ControlError with the id when it is missing or of another type.
QWidget* RequireControl(const QWidget* dialog, int id);
[[noreturn]] void ThrowWrongControl(const QWidget* dialog, int id, const QWidget* found,
                                    const char* wanted);
template <typename Widget>
Widget* RequireControl(const QWidget* dialog, int id) {
    QWidget* found = RequireControl(dialog, id);
    auto* typed = dynamic_cast<Widget*>(found);
    if (typed == nullptr) {
        ThrowWrongControl(dialog, id, found, Widget::staticMetaObject.className());
    }
    return typed;
}

// The size of a dialog given in dialog units, in pixels of its font.
QSize DialogSize(const QWidget* dialog, int widthUnits, int heightUnits);
// Gives a dialog its starting size in dialog units: resizable from there, or fixed.
void SetDialogSize(QWidget* dialog, int widthUnits, int heightUnits);
void SetFixedDialogSize(QWidget* dialog, int widthUnits, int heightUnits);

}  // namespace kavrim::ui
