// SPDX-License-Identifier: GPL-3.0-or-later
// What the grid list draws: owner colours and bold cells, write marks and the empty-list text,
// sampled from the list rendered into an image.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GridTestSupport.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {
namespace {

using test::CellInside;
using test::CountPixels;
using test::Drawn;
using test::ShowGrid;

// Letters with upright strokes, so that their ink shows in whole pixels.
const QString kInk = "ШШШШШШШШ";

// The limit is a channel average of 128: black text counts, while grey 200 has a sum of 600
// against 384 and does not.
bool Dark(QColor colour) {
    return colour.red() + colour.green() + colour.blue() < 3 * 128;
}
// Each channel may differ by 8, so 192 to 208 passes.
bool NearGrey200(QColor colour) {
    return std::abs(colour.red() - 200) <= 8 && std::abs(colour.green() - 200) <= 8 &&
           std::abs(colour.blue() - 200) <= 8;
}
// Green must lead both other channels by more than 60, so greys and black text never count,
// however dark they are.
bool Greenish(QColor colour) {
    return colour.green() > 100 && colour.green() > colour.red() + 60 &&
           colour.green() > colour.blue() + 60;
}
bool Reddish(QColor colour) {
    return colour.red() > 100 && colour.red() > colour.green() + 60 &&
           colour.red() > colour.blue() + 60;
}

class GridPainting : public ::testing::Test {
  protected:
    GridList grid_;

    void SetUp() override {
        grid_.SetColumns({
            GridColumn("Название параметра", 180),
            GridColumn("Значение для записи", 200).Edit(EditorTrait::Text(31)),
            GridColumn("Считанное значение").Stretch(),
        });
        // Both value columns of rows 1 to 3 hold the same letters, so a difference in their pixel
        // counts comes from colour or font and not from the text.
        grid_.AppendRows({{{"Индикатор"}},
                          {{"Яркость", kInk, kInk}},
                          {{"Переход в сон", kInk, kInk}},
                          {{"Яркость при низком заряде", kInk, kInk}}});
        grid_.SetGroupRow(0, true);
        ShowGrid(grid_);
    }
};

TEST_F(GridPainting, ColourHookPaintsTheRowBackground) {
    const QColor alarm(255, 200, 200);
    grid_.SetColourHook([alarm](int row, int) {
        // An empty text colour, or a wholly empty CellColours, leaves the grid's own colours in
        // place.
        return row == 2 ? CellColours{alarm, std::nullopt} : CellColours{};
    });
    const QImage image = Drawn(grid_);
    for (const int column : {0, 1, 2}) {
        const QRect inside = CellInside(grid_, 2, column);
        const QPoint clear(inside.right() - 2, inside.center().y());  // right of the text
        EXPECT_EQ(image.pixelColor(clear), alarm) << column;
        // CellInside is 3 pixels lower than the cell, so this goes up by exactly one row: a 20
        // pixel cell gives 17 + 3 = 20. The same spot in row 1 must not have the colour.
        EXPECT_NE(image.pixelColor(clear - QPoint(0, inside.height() + 3)), alarm) << column;
    }
}

// The owner greys the values of an unchecked group: unchecking the group redraws them light.
TEST_F(GridPainting, UncheckingAGroupDrawsItsValuesGrey) {
    // The hook reads the check box whenever it is asked, so no colour is stored and the greying
    // follows the box.
    grid_.SetColourHook([this](int row, int column) {
        CellColours colours;
        if (column == 1 && row > 0 && !grid_.IsChecked(0, 0)) {
            colours.text = QColor(200, 200, 200);
        }
        return colours;
    });
    // The greyed cells lie in other rows than the clicked box, so they have to be redrawn
    // explicitly.
    grid_.SetCheckToggled([this](int, int, bool) { grid_.RefreshCells(); });
    const QRect value = CellInside(grid_, 1, 1);
    QImage image = Drawn(grid_);
    EXPECT_GT(CountPixels(image, value, Dark), 0);

    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, grid_.CheckRect(0, 0).center());
    ASSERT_FALSE(grid_.IsChecked(0, 0));
    image = Drawn(grid_);
    EXPECT_EQ(CountPixels(image, value, Dark), 0);
    // Together with the check before it, this shows that the text is still drawn but light, and
    // has not simply vanished.
    EXPECT_GT(CountPixels(image, value, NearGrey200), 0);
    EXPECT_GT(CountPixels(image, CellInside(grid_, 1, 2), Dark), 0);  // read column unchanged
}

TEST_F(GridPainting, BoldHookDrawsHeavierText) {
    grid_.SetBoldHook([](int row, int column) { return row == 1 && column == 2; });
    const QImage image = Drawn(grid_);
    const int bold = CountPixels(image, CellInside(grid_, 1, 2), Dark);
    const int plain = CountPixels(image, CellInside(grid_, 2, 2), Dark);
    // Demands over a tenth more dark pixels, so that small differences in drawing do not pass as
    // bold: 200 plain pixels need at least 221 bold ones.
    EXPECT_GT(bold, plain + plain / 10);
}

TEST_F(GridPainting, GroupTitlesAndBoldColumnsUseTheBoldFont) {
    const auto bold = [this](int row, int column) {
        // Asks the model for the font instead of sampling pixels. A cell that supplies no font
        // yields a default QFont, which counts as not bold.
        return grid_.Model().index(row, column).data(Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(bold(0, 0));
    EXPECT_FALSE(bold(1, 0));
    EXPECT_FALSE(bold(1, 1));
    grid_.ClearRows();
    grid_.SetColumns({GridColumn("Канал", 50), GridColumn("Показания").Bold()});
    grid_.AppendRow({{"1", "20.5 %НКПР"}});
    EXPECT_FALSE(bold(0, 0));
    EXPECT_TRUE(bold(0, 1));
}

struct MarkCase {
    const char* name;
    CellImage image;
    // Both colours are checked in every case, so a failed mark must show red and also no green.
    bool green;
    bool red;
};

class GridWriteMarks : public GridPainting, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(GridWriteMarks, DrawsTheMarkOfTheOutcome) {
    const MarkCase& c = GetParam();
    grid_.SetCellImage(1, 0, c.image);
    const QImage image = Drawn(grid_);
    const QRect label = CellInside(grid_, 1, 0);
    // Only the presence of the colour matters, which leaves the mark's size and shape free to
    // change.
    EXPECT_EQ(CountPixels(image, label, Greenish) > 0, c.green);
    EXPECT_EQ(CountPixels(image, label, Reddish) > 0, c.red);
}

// The case without a mark proves that the label's own text adds no green or red pixels.
INSTANTIATE_TEST_SUITE_P(Outcomes, GridWriteMarks,
                         ::testing::Values(MarkCase{"Written", CellImage::kWritten, true, false},
                                           MarkCase{"Failed", CellImage::kFailed, false, true},
                                           MarkCase{"None", CellImage::kNone, false, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(GridEmptyText, ShownInTheMiddleOnlyWhileThereAreNoRows) {
    GridList grid;
    grid.SetColumns({GridColumn("Дата/время", 200), GridColumn("Событие").Stretch()});
    ShowGrid(grid);
    const QRect all = grid.viewport()->rect();
    // The top quarter must stay empty, which tells a text in the middle from one drawn where the
    // first row would be.
    const QRect top(all.left(), all.top(), all.width(), all.height() / 4);
    EXPECT_EQ(CountPixels(Drawn(grid), all, Dark), 0);

    grid.SetEmptyText("Журнал не прочитан");
    QImage image = Drawn(grid);
    EXPECT_GT(CountPixels(image, all, Dark), 0);
    EXPECT_EQ(CountPixels(image, top, Dark), 0);

    grid.SetEmptyText("Производится чтение...");  // the text follows the state at any time
    EXPECT_NE(Drawn(grid), image);

    grid.AppendRow({{"2024.03.05 10:00:00", "Питание включено"}});
    image = Drawn(grid);
    // With a row present, removing the text must not change a single pixel, so it was not being
    // drawn.
    grid.SetEmptyText("");
    EXPECT_EQ(Drawn(grid), image);
}

}  // namespace
}  // namespace kavrim::ui
