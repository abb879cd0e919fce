// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of the grid list: appending many, item data, sorting, rows that cannot be chosen, and the
// list as a control of a control table.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QHeaderView>
#include <QSignalSpy>
#include <vector>

#include "GridTestSupport.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {
namespace {

using test::ShowGrid;

// The journal's look: a sortable date column and a message column that does not sort.
class GridJournal : public ::testing::Test {
  protected:
    GridList grid_;

    void SetUp() override {
        // The list is not shown here; tests that click or depend on layout call ShowGrid
        // themselves.
        grid_.SetColumns({
            GridColumn("Дата/время", 200).Sortable(),
            GridColumn("Событие").Stretch(),
        });
    }

    static QString TimeText(std::int64_t seconds) {
        // UTC keeps the texts independent of the machine's time zone. With the year first and
        // fixed widths, the order of the texts is also the order of the times.
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString("yyyy.MM.dd HH:mm:ss");
    }
    // Rows newest first, as the journal copy comes; item data is the record's time.
    void AppendRecords(std::initializer_list<std::int64_t> times) {
        std::vector<GridRow> rows;
        for (const std::int64_t time : times) {
            // The time goes in twice, as visible text and as item data, so that each can be
            // checked against the other after a sort.
            rows.push_back({{TimeText(time), "Питание включено"}, time});
        }
        grid_.AppendRows(std::move(rows));
    }
    // Reads from the top row down, so the result is the current order of the list and not the
    // order of adding.
    std::vector<std::int64_t> ItemDataInOrder() const {
        std::vector<std::int64_t> data;
        for (int row = 0; row < grid_.RowCount(); ++row) {
            data.push_back(grid_.ItemData(row));
        }
        return data;
    }
    // Every row still carries the item data of its own text.
    void ExpectRowsKeepTheirData() const {
        for (int row = 0; row < grid_.RowCount(); ++row) {
            // The text is computed again from the item data, so a sort that moved one without the
            // other would show up here.
            EXPECT_EQ(grid_.CellText(row, 0), TimeText(grid_.ItemData(row))) << row;
        }
    }
    void ClickHeader(int column) {
        QHeaderView* header = grid_.horizontalHeader();
        // The middle of the section keeps the click away from its edges, where a drag resizes
        // columns.
        const QPoint centre(
            header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }
};

constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kStart = 1'700'000'000;

TEST_F(GridJournal, SortingByDateCarriesTheItemDataWithTheRows) {
    AppendRecords({kStart + 2 * kDay, kStart, kStart + 5 * kDay, kStart + kDay});
    // No column is sorted until SortBy or a header click chooses one; -1 stands for that.
    EXPECT_EQ(grid_.SortColumn(), -1);

    grid_.SortBy(0, Qt::AscendingOrder);
    EXPECT_EQ(ItemDataInOrder(), (std::vector<std::int64_t>{kStart, kStart + kDay,
                                                            kStart + 2 * kDay, kStart + 5 * kDay}));
    ExpectRowsKeepTheirData();
    EXPECT_EQ(grid_.SortColumn(), 0);
    EXPECT_EQ(grid_.SortOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(grid_.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(grid_.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    grid_.SortBy(0, Qt::DescendingOrder);
    EXPECT_EQ(grid_.ItemData(0), kStart + 5 * kDay);
    ExpectRowsKeepTheirData();
}

TEST_F(GridJournal, HeaderClicksSortOnlyTheSortableColumn) {
    ShowGrid(grid_);
    AppendRecords({kStart, kStart + kDay});
    EXPECT_FALSE(grid_.horizontalHeader()->isSortIndicatorShown());
    // The first click on a column sorts it ascending and the next one reverses the order.
    ClickHeader(0);
    EXPECT_EQ(grid_.SortColumn(), 0);
    EXPECT_EQ(grid_.SortOrder(), Qt::AscendingOrder);
    ClickHeader(0);
    EXPECT_EQ(grid_.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(grid_.ItemData(0), kStart + kDay);

    ClickHeader(1);
    EXPECT_EQ(grid_.SortColumn(), 0);
    EXPECT_EQ(grid_.SortOrder(), Qt::DescendingOrder);
    // A Qt header can move its sort arrow to a clicked section by itself, so the arrow is checked
    // apart from the grid's own sort state.
    EXPECT_EQ(grid_.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(grid_.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    grid_.SortBy(1, Qt::AscendingOrder);  // ignored as the click was
    EXPECT_EQ(grid_.SortColumn(), 0);
}

TEST_F(GridJournal, RowsAddedToASortedListTakeTheirPlace) {
    AppendRecords({kStart + 4 * kDay, kStart});
    grid_.SortBy(0, Qt::AscendingOrder);
    // AppendRow returns the row where the record ended up, not the last row: day 2 falls between
    // day 0 and day 4, at row 1.
    EXPECT_EQ(
        grid_.AppendRow({{TimeText(kStart + 2 * kDay), "Питание выключено"}, kStart + 2 * kDay}),
        1);
    // A batch is merged as well, though it is not in order itself: days 3, 9 and -1 join 0, 2 and
    // 4 to give -1, 0, 2, 3, 4, 9.
    AppendRecords({kStart + 3 * kDay, kStart + 9 * kDay, kStart - kDay});
    EXPECT_EQ(ItemDataInOrder(),
              (std::vector<std::int64_t>{kStart - kDay, kStart, kStart + 2 * kDay,
                                         kStart + 3 * kDay, kStart + 4 * kDay, kStart + 9 * kDay}));
    ExpectRowsKeepTheirData();

    grid_.ClearRows();
    EXPECT_EQ(grid_.RowCount(), 0);
    EXPECT_EQ(grid_.SortColumn(), 0);  // the user's choice of order outlives a new read
}

// A full event journal arrives in one batch: one notification of the view, and the list stays
// usable (shown, sorted both ways).
TEST_F(GridJournal, AWholeJournalOfRowsAtOnce) {
    constexpr int kRecords = 12288;
    ShowGrid(grid_);
    // The spy is created before the rows are added, so it counts every insertion signal of the
    // batch.
    QSignalSpy inserted(&grid_.Model(), &QAbstractItemModel::rowsInserted);
    std::vector<GridRow> rows;
    rows.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        // Times fall by a minute per row, from kStart + 12288 * 60 in the first row to kStart + 60
        // in the last. Ascending order therefore turns the whole list round.
        const std::int64_t time = kStart + (kRecords - i) * 60;  // newest first
        rows.push_back({{TimeText(time), QString("Канал %1 исправен").arg(i % 7 + 1)}, time});
    }
    grid_.AppendRows(std::move(rows));
    QApplication::processEvents();
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(grid_.RowCount(), kRecords);
    EXPECT_EQ(grid_.ItemData(kRecords - 1), kStart + 60);

    grid_.SortBy(0, Qt::AscendingOrder);
    EXPECT_EQ(grid_.ItemData(0), kStart + 60);
    EXPECT_EQ(grid_.ItemData(kRecords - 1), kStart + kRecords * 60);
    // Scrolling to the end makes the view lay out its last rows after the sort.
    grid_.scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(grid_.CellText(kRecords - 1, 0), TimeText(kStart + kRecords * 60));
}

TEST(GridSorting, NumbersSortAsNumbersBeforeTextsAndEqualKeysKeepTheirOrder) {
    GridList grid;
    grid.SetColumns({GridColumn("Канал", 50).Sortable()});
    std::int64_t id = 0;
    // Item data numbers the texts from 0 in the order of adding, so the two "9" rows carry 2 and 5
    // and can be told apart.
    for (const char* text : {"10", "abc", "9", "", "-1.5", "9", "nan"}) {
        grid.AppendRow({{text}, id++});
    }
    const auto texts = [&grid] {
        QStringList shown;
        for (int row = 0; row < grid.RowCount(); ++row) {
            shown << grid.CellText(row, 0);
        }
        return shown;
    };
    grid.SortBy(0, Qt::AscendingOrder);
    // As texts "10" would come before "9". The empty text and "nan" count as texts; a real NaN
    // compares with nothing and could not be given a place among the numbers.
    EXPECT_EQ(texts(), (QStringList{"-1.5", "9", "9", "10", "", "abc", "nan"}));
    EXPECT_EQ(grid.ItemData(1), 2);  // the first "9" added stays first
    EXPECT_EQ(grid.ItemData(2), 5);
    grid.SortBy(0, Qt::DescendingOrder);
    EXPECT_EQ(texts(), (QStringList{"nan", "abc", "", "10", "9", "9", "-1.5"}));
    // Descending order reverses the keys but not equal rows: 2 still comes before 5, where simply
    // reversing the ascending list would swap them.
    EXPECT_EQ(grid.ItemData(4), 2);
    EXPECT_EQ(grid.ItemData(5), 5);
}

struct SelectCase {
    const char* name;
    bool selectable;
};

class GridSelection : public ::testing::TestWithParam<SelectCase> {};

// The journal lists refuse a click's choice of row: nothing is selected or made current.
TEST_P(GridSelection, AClickChoosesARowOnlyWhenRowsAreSelectable) {
    GridList grid;
    grid.SetColumns({GridColumn("Дата/время", 200), GridColumn("Событие").Stretch()});
    for (int i = 0; i < 5; ++i) {
        grid.AppendRow({{QString::number(i), "Питание включено"}});
    }
    grid.SetRowsSelectable(GetParam().selectable);
    ShowGrid(grid);
    // The click lands in the second column, so selecting must work from any part of the row and
    // not just from its first cell.
    const QPoint cell = grid.visualRect(grid.Model().index(2, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    // selectedRows lists only rows selected across all their columns, so a single selected cell
    // would not count.
    const QModelIndexList selected = grid.selectionModel()->selectedRows();
    if (GetParam().selectable) {
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected[0].row(), 2);
        EXPECT_EQ(grid.currentIndex().row(), 2);
    } else {
        EXPECT_TRUE(selected.isEmpty());
        // In a Qt view the current cell is separate from the selection and can move even when
        // nothing is selected, so it is checked too.
        EXPECT_FALSE(grid.currentIndex().isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GridSelection,
                         ::testing::Values(SelectCase{"Selectable", true},
                                           SelectCase{"NotSelectable", false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(GridControls, AListViewOfAControlTableIsAGridList) {
    QWidget page;
    const ControlSpec controls[] = {{1003, ControlKind::kListView, "", 7, 7, 432, 315}};
    BuildControls(&page, controls);
    // The control is looked up by its id and type; a control of another type would not serve as
    // the list here.
    auto* grid = Control<GridList>(&page, 1003);
    ASSERT_NE(grid, nullptr);
    // The client width leaves out the frame on both sides: a list 400 pixels wide with a 1 pixel
    // frame has 398.
    EXPECT_EQ(grid->ClientWidth(), grid->width() - 2 * grid->frameWidth());
}

TEST(GridControls, CellsOutsideTheListAreIgnored) {
    GridList grid;
    grid.SetColumns({GridColumn("Параметр", 150)});
    // The row has more texts than the list has columns, and the surplus one is dropped.
    grid.AppendRow({{"Температура", "ignored beyond the columns"}});
    // Writes beyond the last row or column, or to a negative row, do nothing: they neither add
    // rows nor touch the existing cell.
    grid.SetCellText(5, 0, "x");
    grid.SetCellText(0, 3, "x");
    grid.SetCellImage(-1, 0, CellImage::kFailed);
    grid.SetItemData(9, 1);
    // Reads outside the list return neutral values instead of failing: an empty text, item data 0,
    // no editor, and false from EditCell.
    EXPECT_EQ(grid.CellText(5, 0), "");
    EXPECT_EQ(grid.CellText(0, 0), "Температура");
    EXPECT_EQ(grid.ItemData(9), 0);
    EXPECT_EQ(grid.CellEditor(7, 7).kind, EditorKind::kNone);
    EXPECT_FALSE(grid.EditCell(3, 0));
}

}  // namespace
}  // namespace kavrim::ui
