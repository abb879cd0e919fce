// SPDX-License-Identifier: GPL-3.0-or-later
// The in-place editors of the grid list and its check boxes, driven by keys and clicks.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <tuple>
#include <vector>

#include "GridTestSupport.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {
namespace {

using test::DoubleClick;
using test::PressEnter;
using test::ShowGrid;

// Opens the in-place editors of a shown list, drives them with simulated keys and clicks, and
// compares three views of the result: what the callbacks recorded, what the cell stores and what
// it shows. The fixture builds columns and rows, then sets the callbacks, then shows the list, and
// each test starts from that fresh state. Text, date and combo edits are recorded in one vector
// and check box toggles in another, so a report through the wrong callback is noticed. A test that
// sets its own edit callback replaces the recording one.
const std::vector<ComboItem> kVibration = {
    {0, "отключена"}, {1, "при нормальном заряде"}, {2, "включена всегда"}};

// A parameter grid in small: a group row with its check box, value rows whose editors are set
// per cell, and a read-only column; every edit and toggle the user makes is recorded.
class GridEditors : public ::testing::Test {
  protected:
    GridList grid_;
    std::vector<GridEdit> edits_;
    std::vector<std::tuple<int, int, bool>> toggles_;

    void SetUp() override {
        // The middle column gives its cells a text editor of at most 10 characters until
        // SetCellEditor overrides one. The last column has no editor, which makes its cells
        // read-only.
        grid_.SetColumns({
            GridColumn("Название параметра", 180),
            GridColumn("Значение для записи", 200).Edit(EditorTrait::Text(10)),
            GridColumn("Считанное значение").Stretch(),
        });
        // Rows may hold fewer texts than there are columns. Tests rely on the positions: row 0 is
        // the group, row 1 has an empty value and row 2 holds "502".
        grid_.AppendRows({{{"Параметры прибора"}}, {{"Имя прибора", ""}}, {{"Порт", "502"}}});
        // From here cell (0, 0) is a checked check box, the state the toggle tests start from.
        grid_.SetGroupRow(0, true);
        grid_.SetEditComplete([this](const GridEdit& edit) { edits_.push_back(edit); });
        grid_.SetCheckToggled([this](int row, int column, bool checked) {
            toggles_.emplace_back(row, column, checked);
        });
        ShowGrid(grid_);
    }

    // Returns null when the grid refuses the edit. qobject_cast passes null on and also gives null
    // for another widget type, so one ASSERT_NE in a test covers both.
    QWidget* OpenEditor(int row, int column) {
        if (!grid_.EditCell(row, column)) {
            return nullptr;
        }
        return grid_.indexWidget(grid_.Model().index(row, column));
    }
    // Looks for an editor without opening one, so null means that no edit is in progress in the
    // cell.
    QWidget* EditorOf(int row, int column) {
        return grid_.indexWidget(grid_.Model().index(row, column));
    }
    // The point is in viewport coordinates, so clicks on it must go to the viewport and not to the
    // grid itself.
    QPoint CellCentre(int row, int column) {
        return grid_.visualRect(grid_.Model().index(row, column)).center();
    }
};

struct TypingCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    EditorTrait editor;
    const char* typed;
    const char* stored;  // what the edit took and the callback reports
    // Differs from the stored text only for a masked editor, which shows one bullet per character.
    const char* shown;
};

class GridTyping : public GridEditors, public ::testing::WithParamInterface<TypingCase> {};

// Each line editor keeps to its length limit and its characters; the callback hears the
// result once, on Enter, and not while typing.
TEST_P(GridTyping, TakesOnlyWhatTheEditorAllowsAndReportsItOnEnter) {
    const TypingCase& c = GetParam();
    // The cell's own editor takes precedence over the column's. The cell starts empty, so the
    // result comes from the typed keys alone.
    grid_.SetCellEditor(1, 1, c.editor);
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(1, 1));
    ASSERT_NE(edit, nullptr);
    // Keys arrive one at a time, so a refused character is dropped alone and typing goes on:
    // "12a34-5678 9" with a limit of 8 loses the letter, the dash and the space, and then the 9 as
    // a ninth digit.
    QTest::keyClicks(edit, QString::fromUtf8(c.typed));
    EXPECT_TRUE(edits_.empty());
    PressEnter(edit);
    ASSERT_EQ(edits_.size(), 1u);
    EXPECT_EQ(edits_[0].row, 1);
    EXPECT_EQ(edits_[0].column, 1);
    EXPECT_EQ(edits_[0].text, QString::fromUtf8(c.stored));
    // An edit without a list of items reports -1 as its key.
    EXPECT_EQ(edits_[0].key, -1);
    EXPECT_EQ(grid_.CellText(1, 1), QString::fromUtf8(c.stored));
    EXPECT_EQ(grid_.ShownText(1, 1), QString::fromUtf8(c.shown));
    EXPECT_EQ(EditorOf(1, 1), nullptr);  // the edit ended
    // Another round of events would bring out a second report, for instance one caused by the
    // editor losing focus as it closes.
    QApplication::processEvents();
    EXPECT_EQ(edits_.size(), 1u);
}

// The digit limit counts characters: 655350 loses its last digit and becomes 65535. The float
// editor keeps the comma as typed and refuses a second separator, so "3.1.4" becomes "3.14".
INSTANTIATE_TEST_SUITE_P(
    Editors, GridTyping,
    ::testing::Values(
        TypingCase{"TextCutAtItsLimit", EditorTrait::Text(5), "kavrimdev", "kavri", "kavri"},
        TypingCase{"DigitsOnly", EditorTrait::Digits(8), "12a34-5678 9", "12345678", "12345678"},
        TypingCase{"DigitsCutAtItsLimit", EditorTrait::Digits(5), "655350", "65535", "65535"},
        TypingCase{"FloatWithComma", EditorTrait::Float(), "-12,5e", "-12,5", "-12,5"},
        TypingCase{"FloatWithOneSeparator", EditorTrait::Float(), "3.1.4", "3.14", "3.14"},
        TypingCase{"MaskedShowsBullets", EditorTrait::Masked(6), "wolf7314", "wolf73",
                   "\u2022\u2022\u2022\u2022\u2022\u2022"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(GridEditors, PasswordEditorHidesWhatItHoldsButEditsTheRealText) {
    grid_.SetCellEditor(1, 1, EditorTrait::Masked(31));
    grid_.SetCellText(1, 1, "8073916425");
    // The bullets hide the characters but not their number: ten digits give ten bullets.
    EXPECT_EQ(grid_.ShownText(1, 1), QString(10, QChar(0x2022)));
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(1, 1));
    ASSERT_NE(edit, nullptr);
    // Password mode changes only what the line edit draws; its text() still returns the real
    // characters.
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->text(), "8073916425");
}

TEST_F(GridEditors, EscapeDropsTheEditWithoutReport) {
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(2, 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "502");
    // Typing replaces the selection, so the editor holds "1883" when Escape is pressed, not "502"
    // with digits added.
    edit->selectAll();
    QTest::keyClicks(edit, "1883");
    QTest::keyClick(edit, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(edits_.empty());
    EXPECT_EQ(grid_.CellText(2, 1), "502");
    EXPECT_EQ(EditorOf(2, 1), nullptr);
}

TEST_F(GridEditors, DateEditorShowsAndStoresDayMonthYear) {
    grid_.SetCellEditor(1, 1, EditorTrait::Date());
    // The cell stores the date as text with the day first, so this is 5 March and not 3 May.
    grid_.SetCellText(1, 1, "05.03.2024");
    auto* date = qobject_cast<QDateEdit*>(OpenEditor(1, 1));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->displayFormat(), "dd.MM.yyyy");
    EXPECT_EQ(date->date(), QDate(2024, 3, 5));
    // Setting the date only changes the editor; the cell and the callback get it on Enter.
    date->setDate(QDate(2025, 11, 7));
    PressEnter(date);
    ASSERT_EQ(edits_.size(), 1u);
    EXPECT_EQ(edits_[0].text, "07.11.2025");
    EXPECT_EQ(grid_.CellText(1, 1), "07.11.2025");
}

TEST_F(GridEditors, DateEditorStartsAtTodayWhenTheCellHoldsNoDate) {
    // The value of row 1 is empty, so there is no text to read a date from.
    grid_.SetCellEditor(1, 1, EditorTrait::Date());
    auto* date = qobject_cast<QDateEdit*>(OpenEditor(1, 1));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate::currentDate());
}

TEST_F(GridEditors, ComboCellStoresTheKeyAndShowsTheItem) {
    grid_.SetCellKey(1, 1, 2);  // before the editor: the item is found all the same
    grid_.SetCellEditor(1, 1, EditorTrait::Combo(kVibration));
    EXPECT_EQ(grid_.ShownText(1, 1), "включена всегда");
    grid_.SetCellKey(1, 1, 7);
    EXPECT_EQ(grid_.ShownText(1, 1), "");  // a key without an item shows nothing

    grid_.SetCellKey(1, 1, 0);
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(1, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    // Without a second argument to Combo the opened list has room for all three items.
    EXPECT_EQ(combo->maxVisibleItems(), 3);
    EXPECT_EQ(combo->currentText(), "отключена");
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(edits_.empty());  // moving through the closed list is not the end of the edit
    PressEnter(combo);
    ASSERT_EQ(edits_.size(), 1u);
    EXPECT_EQ(edits_[0].key, 1);
    EXPECT_EQ(edits_[0].text, "при нормальном заряде");
    EXPECT_EQ(grid_.CellKey(1, 1), 1);
    EXPECT_EQ(grid_.ShownText(1, 1), "при нормальном заряде");
}

TEST_F(GridEditors, AChoiceInTheOpenedListEndsTheEditAtOnce) {
    grid_.SetCellEditor(1, 1, EditorTrait::Combo(kVibration, 2));
    grid_.SetCellKey(1, 1, 0);
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(1, 1));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->maxVisibleItems(), 2);
    combo->showPopup();
    // The opened list has its own view, which takes the keys. Down moves from key 0 to key 1 and
    // Return chooses it; the combo box itself gets no Enter.
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(edits_.size(), 1u);
    EXPECT_EQ(edits_[0].key, 1);
    EXPECT_EQ(EditorOf(1, 1), nullptr);
}

TEST_F(GridEditors, DoubleClickOpensOnlyEditableCells) {
    DoubleClick(grid_.viewport(), CellCentre(2, 2));
    EXPECT_EQ(EditorOf(2, 2), nullptr);
    DoubleClick(grid_.viewport(), CellCentre(2, 1));
    EXPECT_NE(qobject_cast<QLineEdit*>(EditorOf(2, 1)), nullptr);
    // A call from code is refused for the same cell as the double click.
    EXPECT_FALSE(grid_.EditCell(2, 2));
}

// The owner replaces an entry it cannot take by its default, from inside the callback.
TEST_F(GridEditors, CallbackMayRewriteTheCell) {
    grid_.SetEditComplete([this](const GridEdit& edit) {
        // The 2 in "12" matches, so the default is written. It survives only if the grid stores
        // the typed text before it calls back and does not store it again afterwards.
        if (edit.text.contains(QRegularExpression("[^01]"))) {
            grid_.SetCellText(edit.row, edit.column, "11111");
        }
    });
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(1, 1));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "12");
    PressEnter(edit);
    EXPECT_EQ(grid_.CellText(1, 1), "11111");
}

// An owner that rebuilds its rows in answer to an edit (a new substance brings new ranges).
TEST_F(GridEditors, CallbackMayRebuildTheRows) {
    grid_.SetEditComplete([this](const GridEdit&) {
        // The edited row disappears while its edit is still ending, so the grid must not rely on
        // the old row or index once the callback returns.
        grid_.ClearRows();
        grid_.AppendRow({{"Номер диапазона", "1"}});
    });
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(1, 1));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "x");
    PressEnter(edit);
    QApplication::processEvents();
    ASSERT_EQ(grid_.RowCount(), 1);
    EXPECT_EQ(grid_.CellText(0, 0), "Номер диапазона");
}

TEST_F(GridEditors, GroupRowHasACheckBoxFirstAndNothingElseToEdit) {
    EXPECT_EQ(grid_.CellEditor(0, 0).kind, EditorKind::kCheck);
    EXPECT_EQ(grid_.CellEditor(0, 1).kind, EditorKind::kNone);  // not the column's edit
    EXPECT_EQ(grid_.CellEditor(1, 1).kind, EditorKind::kText);
    EXPECT_TRUE(grid_.IsChecked(0, 0));
    EXPECT_FALSE(grid_.EditCell(0, 1));
}

TEST_F(GridEditors, ClickOnTheCheckBoxTogglesItAndReportsTheNewState) {
    // The box is checked at first, so the first click reports false and the second true.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.CheckRect(0, 0).center());
    ASSERT_EQ(toggles_.size(), 1u);
    EXPECT_EQ(toggles_[0], std::make_tuple(0, 0, false));
    EXPECT_FALSE(grid_.IsChecked(0, 0));
    EXPECT_EQ(grid_.CellImageAt(0, 0), CellImage::kUnchecked);

    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.CheckRect(0, 0).center());
    ASSERT_EQ(toggles_.size(), 2u);
    EXPECT_EQ(toggles_[1], std::make_tuple(0, 0, true));
    EXPECT_TRUE(edits_.empty());  // a toggle is not reported as an edit
}

TEST_F(GridEditors, SpaceTogglesTheCurrentCheckBox) {
    // Space acts on the current cell, so the check box has to be made current first.
    grid_.setCurrentIndex(grid_.Model().index(0, 0));
    QTest::keyClick(&grid_, Qt::Key_Space);
    ASSERT_EQ(toggles_.size(), 1u);
    EXPECT_FALSE(grid_.IsChecked(0, 0));
}

TEST_F(GridEditors, AWriteMarkIsNoCheckBox) {
    grid_.SetCellImage(1, 0, CellImage::kWritten);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, CellCentre(1, 0));
    // The second click lands near the cell's top left corner, so both the middle and the left end
    // are tried.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {},
                      grid_.visualRect(grid_.Model().index(1, 0)).topLeft() + QPoint(8, 8));
    EXPECT_TRUE(toggles_.empty());
    EXPECT_EQ(grid_.CellImageAt(1, 0), CellImage::kWritten);
}

TEST_F(GridEditors, CheckBoxAsCellEditorOfAValueRow) {
    // A cell editor works even in a column without one. The new box starts unchecked, unlike the
    // group's, so its first click reports true.
    grid_.SetCellEditor(2, 2, EditorTrait::Check());
    EXPECT_EQ(grid_.CellImageAt(2, 2), CellImage::kUnchecked);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.CheckRect(2, 2).center());
    ASSERT_EQ(toggles_.size(), 1u);
    EXPECT_EQ(toggles_[0], std::make_tuple(2, 2, true));
}

}  // namespace
}  // namespace kavrim::ui
