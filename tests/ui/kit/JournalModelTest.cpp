// SPDX-License-Identifier: GPL-3.0-or-later
// The journal model: rows made from records only when drawn, sorting by record time with equal
// times in the order they came, chunks merged into a sorted list as whole insertions, and the
// list view over it.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <algorithm>
#include <random>

#include "core/CaseName.h"
#include "ui/PageTest.h"
#include "ui/kit/JournalList.h"
#include "ui/kit/JournalModel.h"

namespace kavrim::ui {
namespace {

struct Event {
    std::int64_t time;
    int number;  // which one it was, in the order they came
};

class JournalModelTest : public ::testing::Test {
  protected:
    JournalModel<Event> model_{
        {GridColumn("Дата/время", 200).Sortable(), GridColumn("Событие").Stretch()},
        [](const Event& event) { return event.time; },
        [this](const Event& event, int column) {
            ++textsMade_;
            return column == 0 ? QString::number(event.time) : QString::number(event.number);
        }};
    int textsMade_ = 0;

    // The records' numbers in the order of the rows.
    std::vector<int> Shown() const {
        std::vector<int> numbers;
        for (int row = 0; row < model_.RowCount(); ++row) {
            numbers.push_back(model_.RecordOf(model_.RecordAt(row)).number);
        }
        return numbers;
    }
};

TEST_F(JournalModelTest, RowsComeInTheirOrderAndTextsAreMadeOnlyWhenAsked) {
    const std::vector<Event> events = {{30, 0}, {10, 1}, {20, 2}};
    model_.Append(events);
    EXPECT_EQ(textsMade_, 0);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(model_.data(model_.index(1, 1)).toString(), "1");
    EXPECT_EQ(model_.data(model_.index(1, 0), Qt::UserRole).toLongLong(), 10);  // item data
    EXPECT_EQ(textsMade_, 1);
    EXPECT_EQ(model_.headerData(0, Qt::Horizontal).toString(), "Дата/время");
    EXPECT_FALSE(model_.flags(model_.index(0, 0)).testFlag(Qt::ItemIsSelectable));

    model_.sort(1, Qt::AscendingOrder);  // not sortable
    EXPECT_EQ(model_.SortColumn(), -1);
    model_.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 1}));
    model_.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 0}));
}

struct MergeCase {
    const char* name;
    Qt::SortOrder order;
    // The times of the records as they come, in chunks of three.
    std::vector<std::int64_t> times;
    int insertions;  // how many insertions the view is told of
};

class JournalMerge : public JournalModelTest, public ::testing::WithParamInterface<MergeCase> {};

// Records appended to a sorted list stand where sorting everything would put them, and each
// chunk that falls into one gap reaches the view as one insertion.
TEST_P(JournalMerge, AppendedChunksStandWhereSortingEverythingPutsThem) {
    const MergeCase& c = GetParam();
    model_.sort(0, c.order);
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    std::vector<Event> all;
    for (std::size_t start = 0; start < c.times.size(); start += 3) {
        std::vector<Event> chunk;
        for (std::size_t i = start; i < std::min(start + 3, c.times.size()); ++i) {
            chunk.push_back({c.times[i], static_cast<int>(i)});
        }
        model_.Append(chunk);
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    std::stable_sort(all.begin(), all.end(), [&](const Event& a, const Event& b) {
        return c.order == Qt::AscendingOrder ? a.time < b.time : a.time > b.time;
    });
    std::vector<int> expected;
    for (const Event& event : all) {
        expected.push_back(event.number);
    }
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(inserted.count(), c.insertions);
    EXPECT_EQ(textsMade_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, JournalMerge,
    ::testing::Values(
        // A journal read comes newest first: each chunk goes to one end.
        MergeCase{"NewestFirstShownNewestFirst", Qt::DescendingOrder, {9, 8, 7, 6, 5, 4, 3}, 3},
        MergeCase{"NewestFirstShownOldestFirst", Qt::AscendingOrder, {9, 8, 7, 6, 5, 4, 3}, 3},
        MergeCase{"Interleaved", Qt::AscendingOrder, {10, 30, 50, 20, 40, 60, 5, 35, 70}, 7},
        MergeCase{"EqualTimesKeepTheirOrder", Qt::AscendingOrder, {5, 5, 1, 5, 1, 5}, 3},
        MergeCase{"EqualTimesNewestFirst", Qt::DescendingOrder, {5, 5, 1, 5, 1, 5}, 3}),
    kavrim::test::CaseName());

TEST_F(JournalModelTest, ARowFollowsItsRecordThroughSortingAndReplacing) {
    std::vector<Event> events;
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        events.push_back({static_cast<std::int64_t>(random() % 50), i});
    }
    model_.Append(events);
    const QPersistentModelIndex kept = model_.index(123, 1);
    model_.sort(0, Qt::DescendingOrder);
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(model_.RecordAt(kept.row()), 123u);
    EXPECT_EQ(model_.RowOf(123), kept.row());

    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    model_.Replace(123, Event{events[123].time, 1000});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), kept.row());
    EXPECT_EQ(model_.data(model_.index(kept.row(), 1)).toString(), "1000");

    model_.Clear();
    EXPECT_EQ(model_.RowCount(), 0);
    EXPECT_EQ(model_.RecordCount(), 0u);
}

TEST_F(JournalModelTest, TheListSortsByAClickOnTheTimeColumnAndShowsItsEmptyText) {
    JournalList list;
    list.SetJournal(&model_);
    list.SetEmptyText("Журнал не прочитан");
    list.resize(400, 200);
    list.show();
    EXPECT_EQ(list.columnWidth(0), 200);
    test::Screenshot(list, "journal-list-empty");
    const std::vector<Event> events = {{1, 0}, {3, 1}, {2, 2}};
    model_.Append(events);
    list.SortBy(0, Qt::AscendingOrder);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 1}));
    list.SortBy(0, Qt::DescendingOrder);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 0}));
    list.SortBy(1, Qt::AscendingOrder);  // not sortable: nothing changes
    EXPECT_EQ(model_.SortColumn(), 0);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::NoSelection);
    test::Screenshot(list, "journal-list");
    EXPECT_EQ(test::CutOffTexts(list), std::vector<QString>{});
}

}  // namespace
}  // namespace kavrim::ui
