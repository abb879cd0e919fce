// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/JournalListCtrl.h"

#include "core/journals/EventMessages.h"

namespace kavrim::ui {
namespace {

// The time the date column shows, and sorts by: a power-off record carries the moment the power
// went in p1.
std::int64_t ShownTime(const ModbusJournalRecord& record) {
    return record.code == kEventPowerOff ? record.p1 : record.time;
}

QString EventCell(const ModbusJournalRecord& record, int column) {
    return QString::fromStdString(column == JournalListCtrl::kTimeColumn
                                      ? EventJournalTimeText(record)
                                      : EventJournalMessage(record));
}

}  // namespace

JournalOrder ExportOrderOf(const JournalModelBase& model) {
    // Column 0 is the date in the measurement list as well, so both lists can use this; moving the
    // date column would break it.
    return model.SortColumn() == 0 && model.SortOrder() == Qt::AscendingOrder
               ? JournalOrder::OldestFirst
               : JournalOrder::NewestFirst;
}

JournalListCtrl::JournalListCtrl(QWidget* parent)
    : JournalList(parent),
      model_({GridColumn(QStringLiteral("Дата/время"), 200).Sortable(),
              GridColumn(QStringLiteral("Событие")).Stretch()},
             ShownTime, EventCell, this) {
    SetCellMargin(1.2);
    SetJournal(&model_);
}

// Goes through the model's index and display role, as a view does.
QString JournalListCtrl::CellText(int row, int column) const {
    return model_.index(row, column).data().toString();
}

}  // namespace kavrim::ui
