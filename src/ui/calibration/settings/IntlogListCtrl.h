// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "core/sensorproto/SensorIntlog.h"
#include "ui/kit/GridList.h"

namespace kavrim::ui {

// The internal log as a list: column "#" (the record's number from 1) and the three texts of
// each record as received, under the names of the logged quantities. The three text columns
// share what "#" leaves of the width, a third each.
class IntlogListCtrl final : public GridList {
    Q_OBJECT

  public:
    explicit IntlogListCtrl(QWidget* parent = nullptr);

    // Columns 1..3 from the left; those without a name stay untitled.
    void SetColumnNames(const std::vector<QString>& names);
    QString ColumnName(int column) const;

    // Appends `records`, numbered on from the rows there are.
    void AppendRecords(const SensorIntlog& records);
    // How the list follows the engine's log of `count` records: rebuilt from the whole log when
    // it holds more rows than that, else the records from its row count on appended. `copy`
    // gives the records from an index on.
    template <typename CopyFrom>
    void Follow(std::size_t count, CopyFrom copy) {
        if (static_cast<std::size_t>(RowCount()) > count) {
            ClearRows();
        }
        if (static_cast<std::size_t>(RowCount()) < count) {
            AppendRecords(copy(static_cast<std::size_t>(RowCount())));
        }
    }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ApplyWidths();

    std::vector<QString> names_{3};
};

}  // namespace kavrim::ui
