// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibPointPanels.h"

#include <QGroupBox>
#include <array>

#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

using S = SensorState;

// In row C1, button 1047 reads with code 2 into text 1051, and button 1045 writes the text of edit
// 1043 with code 3. Read and write codes are numbered apart: 3 reads C2 but writes C1, so a code
// must not be moved between the two columns.
constexpr std::array<CalibPointRow, 4> kCvRows = {{
    {"C1", 1051, &S::concentrationPoint1, 1047, 2, 1043, 1045, "Калибровка", 3, ""},
    {"C2", 1052, &S::concentrationPoint2, 1048, 3, 1044, 1046, "Калибровка", 4, ""},
    {"V1", 1037, &S::signalPoint1, 1049, 0, 1039, 1041, "Записать", 1, ""},
    {"V2", 1038, &S::signalPoint2, 1050, 1, 1040, 1042, "Записать", 2, ""},
}};

// The C rows use the ids and codes of kCvRows; the S rows have their own. The last column only
// fills the edit at construction, and nothing is sent until the action button is pressed.
constexpr std::array<CalibPointRow, 4> kSemiRows = {{
    {"C1", 1051, &S::concentrationPoint1, 1047, 2, 1043, 1045, "Калибровка", 3, "0"},
    {"C2", 1052, &S::concentrationPoint2, 1048, 3, 1044, 1046, "Калибровка", 4, "1"},
    {"S1", 1085, &S::semiconductorPoint1, 1087, 30, 1089, 1091, "Записать", 31, "1500000"},
    {"S2", 1086, &S::semiconductorPoint2, 1088, 31, 1090, 1092, "Записать", 32, "250000"},
}};

// Since Send skips an empty edit, the S buttons write nothing here until a value is typed.
constexpr std::array<CalibPointRow, 4> kTCatpwrRows = {{
    {"C1", 1051, &S::concentrationPoint1, 1047, 2, 1043, 1045, "Калибровка", 3, "0"},
    {"C2", 1052, &S::concentrationPoint2, 1048, 3, 1044, 1046, "Калибровка", 4, "1"},
    {"S1", 1085, &S::semiconductorPoint1, 1087, 30, 1089, 1091, "Записать", 31, ""},
    {"S2", 1086, &S::semiconductorPoint2, 1088, 31, 1090, 1092, "Записать", 32, ""},
}};

constexpr int kGroupId = 1;
// Row geometry in dialog units: label, value, read button, edit, action button. The columns are
// as wide as their texts need (a value of seven digits, a button's caption) and no wider: the
// calibration panels' place beside the settings panels is narrow on a laptop screen at 125 %.
constexpr int kPanelWidth = 252;
constexpr int kRowTop = 14;
constexpr int kRowStep = 17;

// Turns each row into five controls, one step of 17 units below the row before: framed rows start
// at 14, 31, 48 and 65, unframed ones at 4, 21, 38 and 55.
std::vector<ControlSpec> PanelControls(std::span<const CalibPointRow> rows, bool framed) {
    std::vector<ControlSpec> controls;
    if (framed) {
        // The height, 14 + 17 * 4 + 4 = 86, is fixed for four rows and fits the panel's 90 units.
        // A fifth row would start at 82, end at 95 and so run out of the frame.
        controls.push_back({kGroupId, ControlKind::kCustom, "Калибровка", 0, 0, kPanelWidth,
                            14 + 17 * 4 + 4, kStay});
    }
    // The frame needs a wider margin and room for its title. Its rows end at 8 + 176 + 60 = 244,
    // inside the width of 252.
    const int left = framed ? 8 : 4;
    int y = framed ? kRowTop : 4;
    for (const CalibPointRow& row : rows) {
        // Texts sit 2 units lower than the row's top so that their 8 units stand near the middle
        // of the 13-unit buttons.
        controls.push_back({-1, ControlKind::kLabel, row.label, left, y + 2, 14, 8});
        controls.push_back({row.valueId, ControlKind::kLabel, "", left + 16, y + 2, 40, 8});
        controls.push_back({row.readId, ControlKind::kButton, "Прочитать", left + 58, y, 50, 13});
        controls.push_back({row.editId, ControlKind::kEdit, "", left + 112, y, 60, 13});
        controls.push_back(
            {row.actionId, ControlKind::kButton, row.actionText, left + 176, y, 60, 13});
        y += kRowStep;
    }
    return controls;
}

// Makes the widget for the frame's entry; a table built without a frame has no kGroupId.
QWidget* MakeGroup(int id, QWidget* parent) {
    return id == kGroupId ? new QGroupBox(QStringLiteral("Калибровка"), parent) : nullptr;
}

}  // namespace

// rows is kept as a span, not copied, so the table must outlive the panel, as the constexpr tables
// above do. values_ and edits_ get one entry per row in table order, and ShowValues and Send rely
// on the same index in all three.
CalibPointPanel::CalibPointPanel(Settings& context, CalibrationPageHost* host, QWidget* parent,
                                 std::span<const CalibPointRow> rows, bool framed)
    : CalibLeafPanel(context, host, parent), rows_(rows) {
    SetDialogSize(this, kPanelWidth, 90);
    const std::vector<ControlSpec> controls = PanelControls(rows, framed);
    BuildControls(this, controls, MakeGroup);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CalibPointRow& row = rows[i];
        values_.push_back(RequireControl<QLabel>(this, row.valueId));
        edits_.push_back(RequireControl<QLineEdit>(this, row.editId));
        edits_.back()->setText(QString::fromUtf8(row.initialText));
        auto* read = RequireControl<QPushButton>(this, row.readId);
        auto* action = RequireControl<QPushButton>(this, row.actionId);
        AddOperationButton(read);
        AddOperationButton(action);
        // The handlers run long after the loop has ended, so the code and the index are captured
        // by value.
        connect(read, &QPushButton::clicked, this, [this, code = row.readCode] { Read(code); });
        connect(action, &QPushButton::clicked, this, [this, i] { Send(i); });
    }
}

void CalibPointPanel::ShowValues(const SensorState& state) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The row's member pointer picks the field of the state: row C1 shows concentrationPoint1.
        // A value that is not valid clears the text, so an old one does not stay on view.
        values_[i]->setText(ValidText(state.*(rows_[i].value)));
    }
}

// An edit that is empty or holds only spaces sends nothing. " 5 " in row C1 is sent as "5" with
// code 3. The text is not checked for being a number here.
void CalibPointPanel::Send(std::size_t row) {
    const QString text = TrimmedText(edits_[row]);
    if (!text.isEmpty()) {
        Write(rows_[row].writeCode, text);
    }
}

CalibIntdlgCv::CalibIntdlgCv(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : CalibPointPanel(context, host, parent, kCvRows, true) {}

// Unframed, because the CalibSelectHolder around this panel already draws the group box.
CalibIntdlgSemi::CalibIntdlgSemi(Settings& context, CalibrationPageHost* host, QWidget* parent)
    : CalibPointPanel(context, host, parent, kSemiRows, false) {}

CalibIntdlgTCatpwr::CalibIntdlgTCatpwr(Settings& context, CalibrationPageHost* host,
                                       QWidget* parent)
    : CalibPointPanel(context, host, parent, kTCatpwrRows, false) {}

}  // namespace kavrim::ui
