#include "ui/kit/ControlTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "ui/kit/GridList.h"
#include "ui/kit/IpAddressEdit.h"

namespace kavrim::ui {
namespace {

// Turns typed letters into capitals as they are typed.
class UpperCaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

QWidget* Create(QWidget* dialog, const ControlSpec& control, QButtonGroup*& radioGroup) {
    const QString text = QString::fromUtf8(control.text != nullptr ? control.text : "");
    switch (control.kind) {
        case ControlKind::kLabel:
            return new QLabel(text, dialog);
        case ControlKind::kHiddenLabel: {
            auto* label = new QLabel(text, dialog);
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
            if (control.kind == ControlKind::kRadioButtonFirst || radioGroup == nullptr) {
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
            return bar;
        }
        case ControlKind::kFrame: {
            auto* frame = new QFrame(dialog);
            frame->hide();
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

void BuildControls(QWidget* dialog, std::span<const ControlSpec> controls) {
    const DialogUnits units(dialog->font());
    QButtonGroup* radioGroup = nullptr;
    for (const ControlSpec& control : controls) {
        if (control.kind != ControlKind::kRadioButton) {
            radioGroup = control.kind == ControlKind::kRadioButtonFirst ? radioGroup : nullptr;
        }
        QWidget* widget = Create(dialog, control, radioGroup);
        widget->setObjectName(QString::number(control.id));
        QRect place = units.Rect(control.x, control.y, control.width, control.height);
        const QSize natural = widget->sizeHint();
        if (control.width == 0) {
            place.setWidth(natural.width());
        }
        if (control.height == 0) {
            place.setHeight(natural.height());
        }
        widget->setGeometry(place);
    }
}

QSize DialogSize(const QWidget* dialog, int widthUnits, int heightUnits) {
    const DialogUnits units(dialog->font());
    return QSize(units.X(widthUnits), units.Y(heightUnits));
}

}  // namespace kavrim::ui
