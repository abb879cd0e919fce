// SPDX-License-Identifier: GPL-3.0-or-later
// A panel's rows flowed into two columns: cut between rows only, a heading kept with its row,
// the frame around both columns, and back to one column as it was.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>
#include <array>

#include "ui/kit/ColumnFlow.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

enum : int { kFrame = 1, kHeading = 20 };

// A frame round five rows of a label and a button, a heading before the fourth row.
constexpr std::array<ControlSpec, 12> kRows = {{
    {kFrame, ControlKind::kCustom, "", 4, 2, 112, 104},
    {-1, ControlKind::kLabel, "one", 10, 12, 40, 8},
    {11, ControlKind::kButton, "1", 60, 10, 40, 12},
    {-1, ControlKind::kLabel, "two", 10, 28, 40, 8},
    {12, ControlKind::kButton, "2", 60, 26, 40, 12},
    {-1, ControlKind::kLabel, "three", 10, 44, 40, 8},
    {13, ControlKind::kButton, "3", 60, 42, 40, 12},
    {kHeading, ControlKind::kLabel, "heading", 10, 60, 80, 8},
    {-1, ControlKind::kLabel, "four", 10, 76, 40, 8},
    {14, ControlKind::kButton, "4", 60, 74, 40, 12},
    {-1, ControlKind::kLabel, "five", 10, 92, 40, 8},
    {15, ControlKind::kButton, "5", 60, 90, 40, 12},
}};

QWidget* MakeFrame(int id, QWidget* parent) {
    return id == kFrame ? new QGroupBox(QStringLiteral("Frame"), parent) : nullptr;
}

TEST(ColumnFlow, TwoColumnsCutBetweenRowsAndKeepAHeadingWithItsRow) {
    QWidget content;
    SetDialogSize(&content, 120, 110);
    BuildControls(&content, kRows, MakeFrame);
    const auto at = [&](int id) { return RequireControl(&content, id)->geometry(); };
    const QRect frame = at(kFrame);
    std::array<QRect, 5> rows;
    for (int i = 0; i < 5; ++i) {
        rows[static_cast<std::size_t>(i)] = at(11 + i);
    }
    const QRect heading = at(kHeading);

    ColumnFlow flow(&content);
    ASSERT_TRUE(flow.CanFlow());
    const QSize one = flow.Size(1);
    const QSize two = flow.Size(2);
    EXPECT_LT(two.height(), one.height());
    EXPECT_GT(two.width(), one.width());

    flow.Apply(2);
    content.resize(two);
    // Three rows stay; the heading does not end the first column but heads the second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(at(11 + i), rows[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(at(kHeading).top(), rows[0].top());  // the first row's top: its button's
    EXPECT_GT(at(kHeading).left(), frame.left() + frame.width() / 2);
    EXPECT_LT(at(kHeading).top(), rows[1].top());
    EXPECT_EQ(at(14).left(), at(11).left() + (at(kHeading).left() - heading.left()));
    EXPECT_GT(at(14).top(), at(kHeading).top());
    // The frame goes round both columns, and every control stays inside the content.
    const QRect frameTwo = at(kFrame);
    for (int id : {11, 12, 13, 14, 15, int{kHeading}}) {
        EXPECT_TRUE(frameTwo.contains(at(id))) << id;
    }
    EXPECT_TRUE(QRect(QPoint(0, 0), two).contains(frameTwo));

    flow.Apply(1);
    content.resize(one);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(at(11 + i), rows[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(at(kHeading), heading);
    EXPECT_EQ(at(kFrame), frame);
}

TEST(ColumnFlow, OneBlockCannotFlow) {
    QWidget content;
    SetDialogSize(&content, 120, 40);
    constexpr std::array<ControlSpec, 2> kOneRow = {{
        {-1, ControlKind::kLabel, "one", 10, 12, 40, 8},
        {11, ControlKind::kButton, "1", 60, 10, 40, 12},
    }};
    BuildControls(&content, kOneRow);
    ColumnFlow flow(&content);
    EXPECT_FALSE(flow.CanFlow());
    EXPECT_EQ(flow.Size(2), flow.Size(1));
    flow.Apply(2);
    EXPECT_EQ(flow.Columns(), 1);
}

}  // namespace
}  // namespace kavrim::ui
