// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs built from control tables: radio groups, typed look-ups that fail at once, and the
// layout that follows a change of the dialog's size.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "ui/kit/ControlTable.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {
namespace {

// Two groups with other controls between their buttons.
constexpr std::array<ControlSpec, 7> kGroups = {{
    {1, ControlKind::kRadioButtonFirst, "A", 5, 5, 40, 10},
    {2, ControlKind::kLabel, "between", 5, 20, 40, 8},
    {3, ControlKind::kRadioButton, "B", 5, 30, 40, 10},
    {4, ControlKind::kCheckBox, "box", 5, 45, 40, 10},
    {5, ControlKind::kRadioButtonFirst, "C", 60, 5, 40, 10},
    {6, ControlKind::kRadioButton, "D", 60, 20, 40, 10},
    {7, ControlKind::kButton, "OK", 60, 40, 40, 13},
}};

// The clicks alternate between the groups, so a choice leaking from one into the other would show.
// Qt by default makes auto-exclusive radio buttons of one parent a single group, where the click
// on 3 would clear 5. The label and check box between 1 and 3 must not split their group either.
TEST(ControlTable, ARadioGroupRunsToTheFirstButtonOfTheNextGroup) {
    QWidget dialog;
    BuildControls(&dialog, kGroups);
    const auto radio = [&](int id) { return Control<QRadioButton>(&dialog, id); };
    radio(1)->click();
    radio(5)->click();
    radio(3)->click();
    EXPECT_FALSE(radio(1)->isChecked());
    EXPECT_TRUE(radio(3)->isChecked());
    EXPECT_TRUE(radio(5)->isChecked());  // the other group keeps its choice
    radio(6)->click();
    EXPECT_FALSE(radio(5)->isChecked());
    EXPECT_TRUE(radio(3)->isChecked());
}

TEST(ControlTable, AMissingOrWrongControlFailsWithItsId) {
    QWidget dialog;
    BuildControls(&dialog, kGroups);
    EXPECT_EQ(RequireControl<QPushButton>(&dialog, 7), Control<QPushButton>(&dialog, 7));
    // A look-up by base class succeeds: the check box is also a QAbstractButton.
    EXPECT_EQ(RequireControl<QAbstractButton>(&dialog, 4), Control<QCheckBox>(&dialog, 4));
    // Turns the outcome of a look-up into text, so that one that does not throw fails the
    // comparison with "no error" instead of passing unnoticed. Exceptions of other types are not
    // caught here and fail the test.
    const auto message = [&](auto lookUp) {
        try {
            lookUp();
        } catch (const ControlError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { RequireControl<QPushButton>(&dialog, 1006); }),
              "control 1006 of QWidget: there is none");
    EXPECT_EQ(message([&] { RequireControl<QPushButton>(&dialog, 2); }),
              "control 2 of QWidget: a QLabel, not a QPushButton");
    EXPECT_EQ(message([&] { RequireControl<GridList>(&dialog, 4); }),
              "control 4 of QWidget: a QCheckBox, not a kavrim::ui::GridList");
}

// The table gives only the id and the place of a custom control; the widget itself comes from the
// callback, which picks it by id and creates it under the parent it is handed. Building the same
// table with no callback must throw.
TEST(ControlTable, ACustomControlComesFromTheDialogsFactory) {
    constexpr std::array<ControlSpec, 1> kCustom = {{
        {9, ControlKind::kCustom, "", 5, 5, 100, 50},
    }};
    QWidget dialog;
    BuildControls(&dialog, kCustom, [](int id, QWidget* parent) -> QWidget* {
        return id == 9 ? new GridList(parent) : nullptr;
    });
    EXPECT_NE(RequireControl<GridList>(&dialog, 9), nullptr);
    QWidget without;
    EXPECT_THROW(BuildControls(&without, kCustom), ControlError);
}

// A dialog of 200 x 100 units: a list that takes the room, a button at the bottom right, two
// lists side by side sharing the width two to one.
constexpr std::array<ControlSpec, 4> kResizing = {{
    {1, ControlKind::kListView, "", 10, 10, 120, 60, {0, 0, 67, 100}},
    {2, ControlKind::kListView, "", 135, 10, 55, 60, {67, 0, 33, 100}},
    {3, ControlKind::kButton, "OK", 140, 80, 50, 13, kFollowBottomRight},
    {4, ControlKind::kLabel, "left", 10, 82, 40, 8, kFollowBottom},
}};

// The four resize numbers are percentages of the extra size: move right, move down, grow in width,
// grow in height. For 300 extra pixels of width, list 1 grows by 67 %, that is 201, while list 2
// moves by 201 and grows by the other 99, so its right edge moves by the full 300.
TEST(DialogLayout, ControlsFollowTheirEdgesAndListsTakeTheRoom) {
    QWidget dialog;
    SetDialogSize(&dialog, 200, 100);
    BuildControls(&dialog, kResizing);
    const QSize base = dialog.size();
    std::array<QRect, 4> before;
    for (int id = 1; id <= 4; ++id) {
        before[static_cast<std::size_t>(id - 1)] = Control<QWidget>(&dialog, id)->geometry();
    }
    dialog.show();
    dialog.resize(base + QSize(300, 60));
    // Lays the controls out at once, so the geometry read below does not depend on events still
    // waiting in the queue.
    dialog.layout()->activate();
    const auto now = [&](int id) { return Control<QWidget>(&dialog, id)->geometry(); };
    EXPECT_EQ(now(1), before[0].adjusted(0, 0, 201, 60));  // 67 % of 300
    // The arguments of adjusted() are offsets of the left, top, right and bottom edges, not a
    // growth in size.
    EXPECT_EQ(now(2), before[1].adjusted(201, 0, 300, 60));
    EXPECT_EQ(now(3), before[2].translated(300, 60));
    EXPECT_EQ(now(4), before[3].translated(0, 60));
    // The gap between the lists is unchanged. right() is the last pixel inside a rectangle, one
    // less than left plus width, but it enters both sides alike and cancels out.
    EXPECT_EQ(now(1).right() + (before[1].left() - before[0].right()), now(2).left());
}

// Shrinks the dialog to the minimum its layout reports and checks the result there: each control
// inside the dialog, no overlap between neighbours, and the lists still usable.
TEST(DialogLayout, TheSmallestSizeKeepsControlsApartAndListsAtHalfTheirSize) {
    QWidget dialog;
    SetDialogSize(&dialog, 200, 100);
    BuildControls(&dialog, kResizing);
    const QSize smallest = dialog.layout()->minimumSize();
    EXPECT_LT(smallest.width(), dialog.width());
    EXPECT_LT(smallest.height(), dialog.height());
    dialog.resize(smallest);
    dialog.show();
    dialog.layout()->activate();
    const auto at = [&](int id) { return Control<QWidget>(&dialog, id)->geometry(); };
    for (int id = 1; id <= 4; ++id) {
        EXPECT_TRUE(dialog.rect().contains(at(id))) << id;
    }
    // List 1 is 60 units high in the table and list 2 is 55 wide. DialogSize turns these units
    // into pixels for this dialog, so the limits do not depend on the font or the screen.
    EXPECT_GE(at(1).height(), DialogSize(&dialog, 0, 60).height() / 2);
    EXPECT_GE(at(2).width(), DialogSize(&dialog, 55, 0).width() / 2);
    EXPECT_FALSE(at(1).intersects(at(2)));
    EXPECT_FALSE(at(3).intersects(at(1)) || at(3).intersects(at(2)) || at(3).intersects(at(4)));
}

// A control that follows the bottom edge never comes up over a fixed one above it, nor one that
// follows the right edge over a fixed one on its left: the smallest size keeps them apart.
TEST(DialogLayout, AControlThatFollowsAnEdgeNeverComesOverAFixedOne) {
    // Only button 1 stays put; 2 moves with the height, 3 with the width and 4 with both. In table
    // units 1 ends at x 45 and y 18, so 2, at y 60, has 42 units to come up and 3, at x 120, has
    // 75 to move left before they would meet it.
    constexpr std::array<ControlSpec, 4> kFollowing = {{
        {1, ControlKind::kButton, "fixed", 5, 5, 40, 13},
        {2, ControlKind::kButton, "below", 5, 60, 40, 13, kFollowBottom},
        {3, ControlKind::kButton, "right", 120, 5, 40, 13, Resize{100, 0, 0, 0}},
        {4, ControlKind::kButton, "corner", 120, 80, 40, 13, kFollowBottomRight},
    }};
    QWidget dialog;
    SetDialogSize(&dialog, 200, 100);
    BuildControls(&dialog, kFollowing);
    dialog.resize(dialog.layout()->minimumSize());
    dialog.show();
    dialog.layout()->activate();
    const auto at = [&](int id) { return Control<QWidget>(&dialog, id)->geometry(); };
    // Strictly less, as bottom() and right() are the last pixels inside a control: equal values
    // would mean a shared row or column.
    EXPECT_LT(at(1).bottom(), at(2).top());
    EXPECT_LT(at(1).right(), at(3).left());
    EXPECT_LT(at(3).bottom(), at(4).top());
}

}  // namespace
}  // namespace kavrim::ui
