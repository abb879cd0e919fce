// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/JournalModel.h"

#include <QFont>
#include <algorithm>
#include <numeric>

namespace kavrim::ui {

JournalModelBase::JournalModelBase(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

// Out-of-range columns, -1 included, get a default column that is not sortable, so sort() ignores
// them.
const GridColumn& JournalModelBase::Column(int column) const {
    static const GridColumn kNoColumn;
    return column >= 0 && column < ColumnCount() ? columns_[static_cast<std::size_t>(column)]
                                                 : kNoColumn;
}

// Record numbers break ties in both directions, so two different records never compare equal and
// the unstable std::sort still has a single possible result. With times 50, 70, 50 for records 0,
// 1, 2, ascending order is 0, 2, 1 and descending is 1, 0, 2.
bool JournalModelBase::Before(std::uint32_t a, std::uint32_t b) const {
    const std::int64_t timeA = times_[a];
    const std::int64_t timeB = times_[b];
    if (timeA != timeB) {
        return sortOrder_ == Qt::AscendingOrder ? timeA < timeB : timeA > timeB;
    }
    return a < b;  // equal times keep the order in which they came
}

int JournalModelBase::RowOf(std::size_t record) const {
    if (record >= times_.size()) {
        return -1;
    }
    const auto wanted = static_cast<std::uint32_t>(record);
    if (sortColumn_ < 0) {
        return static_cast<int>(record);
    }
    // A binary search suffices because order_ is sorted by the same comparison, and without ties
    // it lands on the record itself.
    const auto at =
        std::lower_bound(order_.begin(), order_.end(), wanted,
                         [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
    return static_cast<int>(at - order_.begin());
}

void JournalModelBase::Appended(std::span<const std::int64_t> times) {
    if (times.empty()) {
        return;
    }
    const auto first = static_cast<std::uint32_t>(times_.size());
    // The times go in first, since Before looks up the new record numbers in times_ during the
    // sort and merge below.
    times_.insert(times_.end(), times.begin(), times.end());
    std::vector<std::uint32_t> added(times.size());
    std::iota(added.begin(), added.end(), first);

    if (sortColumn_ < 0) {
        beginInsertRows({}, RowCount(), RowCount() + static_cast<int>(added.size()) - 1);
        order_.insert(order_.end(), added.begin(), added.end());
        endInsertRows();
        return;
    }
    const auto before = [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); };
    std::sort(added.begin(), added.end(), before);
    // Each run of new records that falls into the same gap between shown rows goes in as one
    // insertion. A new record sorts after every shown record of its time (it came later).
    std::size_t next = 0;
    std::size_t searchFrom = 0;  // every row before it sorts before the records left to add
    while (next < added.size()) {
        // Example, ascending: shown times 10, 20, 30 and new times 15, 17, 25. The first gap is
        // row 1 and takes 15 and 17 as rows 1 to 2, so searchFrom becomes 3. The search for 25
        // then stops at row 4, just before 30.
        const auto gap = static_cast<std::size_t>(
            std::upper_bound(order_.begin() + static_cast<std::ptrdiff_t>(searchFrom), order_.end(),
                             added[next], before) -
            order_.begin());
        std::size_t end = next + 1;
        // At the end of the list there is no row to compare with, so the size test must come
        // first; all remaining records then join this run.
        while (end < added.size() && (gap == order_.size() || before(added[end], order_[gap]))) {
            ++end;
        }
        const int row = static_cast<int>(gap);
        beginInsertRows({}, row, row + static_cast<int>(end - next) - 1);
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(gap),
                      added.begin() + static_cast<std::ptrdiff_t>(next),
                      added.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        searchFrom = gap + (end - next);
        next = end;
    }
}

// Only redraws the row. The stored time is left alone, so the replacement must have the same time
// for its place and item data to stay right.
void JournalModelBase::Changed(std::size_t record) {
    const int row = RowOf(record);
    if (row >= 0 && row < RowCount()) {
        emit dataChanged(index(row, 0), index(row, ColumnCount() - 1));
    }
}

// The sort column and direction survive a clear, so records appended later are merged in that
// order.
void JournalModelBase::EndClear() {
    times_.clear();
    order_.clear();
    endResetModel();
}

void JournalModelBase::sort(int column, Qt::SortOrder order) {
    if (!Column(column).sortable) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistent = persistentIndexList();
    std::vector<std::uint32_t> recordsOfPersistent;
    recordsOfPersistent.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& index : persistent) {
        // Persistent indexes name rows, which are about to change, so their records are noted
        // while the old order still stands.
        recordsOfPersistent.push_back(order_[static_cast<std::size_t>(index.row())]);
    }
    // Both fields are set before sorting because Before reads the direction and RowOf uses the
    // column to tell whether to search.
    sortColumn_ = column;
    sortOrder_ = order;
    std::sort(order_.begin(), order_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return Before(a, b); });
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        moved.push_back(
            index(RowOf(recordsOfPersistent[static_cast<std::size_t>(i)]), persistent[i].column()));
    }
    changePersistentIndexList(persistent, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int JournalModelBase::rowCount(const QModelIndex& parent) const {
    // Cells of a table have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : RowCount();
}

int JournalModelBase::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant JournalModelBase::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= RowCount() || index.column() >= ColumnCount()) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return CellText(RecordAt(index.row()), index.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Column(index.column()).alignment);
        case Qt::FontRole:
            if (Column(index.column()).bold) {
                QFont font;
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::UserRole:
            return QVariant::fromValue(TimeAt(index.row()));  // the item data
        default:
            return {};
    }
}

Qt::ItemFlags JournalModelBase::flags(const QModelIndex& index) const {
    // Leaving out ItemIsSelectable is what keeps rows from being chosen, whatever view shows the
    // model.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant JournalModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) {
        return {};
    }
    return ColumnHeaderData(Column(section), role);
}

}  // namespace kavrim::ui
