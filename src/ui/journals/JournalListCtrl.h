// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "core/journals/JournalCsv.h"
#include "core/journals/JournalRecords.h"
#include "ui/kit/JournalList.h"
#include "ui/kit/JournalModel.h"

namespace kavrim::ui {

// The order of a journal's export as its list is sorted: oldest first when sorted by the date
// column ascending, otherwise the order of the engine's copy, newest first.
JournalOrder ExportOrderOf(const JournalModelBase& model);

// The event journal list: "Дата/время" (sortable) and "Событие", one row per record, its texts
// made when the row is drawn.
class JournalListCtrl final : public JournalList {
    Q_OBJECT

  public:
    enum Column : int { kTimeColumn, kEventColumn };

    explicit JournalListCtrl(QWidget* parent = nullptr);

    // Records after those shown, newest first; a sorted list merges them into its order.
    void Append(std::span<const ModbusJournalRecord> records) { model_.Append(records); }
    void Clear() { model_.Clear(); }
    int RowCount() const { return model_.RowCount(); }
    JournalOrder ExportOrder() const { return ExportOrderOf(model_); }

    // What a row shows, as drawn.
    QString CellText(int row, int column) const;

  private:
    JournalModel<ModbusJournalRecord> model_;
};

}  // namespace kavrim::ui
