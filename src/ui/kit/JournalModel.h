// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ui/kit/GridTraits.h"

namespace kavrim::ui {

// The rows of a journal list: one row per record, tens of thousands of them. A row keeps only
// its record's time (its item data) and its place in the order; the texts of its cells are made
// from the record when a cell is drawn. Sorting is by the record time, newest or oldest first,
// rows of equal time in the order they came. Records appended while the list is sorted are
// merged into the order, so an append costs in proportion to the records appended, not to the
// rows already there.
//
// This part knows times and order; JournalModel<Record> below keeps the records.
class JournalModelBase : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit JournalModelBase(std::vector<GridColumn> columns, QObject* parent = nullptr);

    int RowCount() const { return static_cast<int>(order_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const GridColumn& Column(int column) const;
    // -1 while the rows are in the order the records came.
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // The record (by its place in the order of coming) a row shows, and the row of a record.
    std::size_t RecordAt(int row) const { return order_[static_cast<std::size_t>(row)]; }
    int RowOf(std::size_t record) const;
    std::int64_t TimeAt(int row) const { return times_[RecordAt(row)]; }

    // Only a sortable column sorts, and always by the record time.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  protected:
    // The records kept by the derived model.
    virtual QString CellText(std::size_t record, int column) const = 0;
    // `times` are the times of records just added after all others, in their order.
    void Appended(std::span<const std::int64_t> times);
    void Changed(std::size_t record);
    void BeginClear() { beginResetModel(); }
    void EndClear();

  private:
    // Whether record a is shown before record b in the current order.
    bool Before(std::uint32_t a, std::uint32_t b) const;

    std::vector<GridColumn> columns_;
    std::vector<std::int64_t> times_;   // by record
    std::vector<std::uint32_t> order_;  // the record of each row
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// A journal model over records of the owner's type: `time` gives a record's time, `text` the
// text of one of its cells.
template <typename Record>
class JournalModel final : public JournalModelBase {
  public:
    using TimeOf = std::function<std::int64_t(const Record&)>;
    using TextOf = std::function<QString(const Record&, int column)>;

    JournalModel(std::vector<GridColumn> columns, TimeOf time, TextOf text,
                 QObject* parent = nullptr)
        : JournalModelBase(std::move(columns), parent),
          time_(std::move(time)),
          text_(std::move(text)) {}

    // Adds records after all others; a sorted list merges them into its order.
    void Append(std::span<const Record> records) {
        std::vector<std::int64_t> times;
        times.reserve(records.size());
        for (const Record& record : records) {
            times.push_back(time_(record));
        }
        records_.insert(records_.end(), records.begin(), records.end());
        Appended(times);
    }
    // Replaces a record with one of the same time (a row that gathers more records of one
    // moment); its row is drawn again.
    void Replace(std::size_t record, const Record& value) {
        records_[record] = value;
        Changed(record);
    }
    void Clear() {
        BeginClear();
        records_.clear();
        EndClear();
    }

    std::size_t RecordCount() const { return records_.size(); }
    const Record& RecordOf(std::size_t record) const { return records_[record]; }

  protected:
    QString CellText(std::size_t record, int column) const override {
        return text_(records_[record], column);
    }

  private:
    TimeOf time_;
    TextOf text_;
    std::vector<Record> records_;
};

}  // namespace kavrim::ui
