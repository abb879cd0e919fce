#pragma once

#include <QString>
#include <QWidget>
#include <span>

#include "ui/kit/DialogUnits.h"

namespace kavrim::ui {

enum class ControlKind {
    kLabel,
    kHiddenLabel,
    kButton,
    kDefaultButton,
    kCheckBox,
    kRadioButtonFirst,  // starts a group of radio buttons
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
    kFrame,  // an empty place another widget takes over
};

// One control of a dialog: its id, what it is, its text and its place in dialog units. A size
// of 0 takes the control's natural size.
struct ControlSpec {
    int id;
    ControlKind kind;
    const char* text;
    int x;
    int y;
    int width;
    int height;
};

// Creates the controls as children of `dialog`, each named by its id, placed by the dialog
// units of the dialog's font. Labels without an id (-1) are named "-1".
void BuildControls(QWidget* dialog, std::span<const ControlSpec> controls);

// A control by its id; null when there is none of that type.
template <typename Widget>
Widget* Control(const QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(QString::number(id));
}

// The size of a dialog given in dialog units, in pixels of its font.
QSize DialogSize(const QWidget* dialog, int widthUnits, int heightUnits);

}  // namespace kavrim::ui
