// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/JournalDialog.h"

#include "core/journals/JournalCsv.h"
#include "ui/journals/JournalControls.h"
#include "ui/journals/JournalListCtrl.h"

namespace kavrim::ui {
namespace {

// Ties the shared journal page to the engine's event journal: this record names the operation,
// state and notifications, and the overrides start the read, copy its results and write the file.
// The base class decides when each is called. The list and the cursor taken_ move together: the
// cursor marks how far the engine's records have been put into the list.
const JournalPageBase::Journal kEventJournal{
    Operation::kReadEventJournal,
    kEngineReadEventJournal,
    kSeqReadEventJournal,
    kEventJournalProgress,
    kEventJournalRecords,
    true,
    false,
    JournalFile(kEventJournalFileName),
    true,
};

}  // namespace

JournalDialog::JournalDialog(Settings& settings, QWidget* parent)
    : JournalPageBase(settings, kEventJournal, JournalControls(false),
                      MakeJournalList<JournalListCtrl>, parent),
      list_(RequireControl<JournalListCtrl>(this, kList)) {}

bool JournalDialog::StartRead() {
    return GetEngine().ReadEventJournal();
}

JournalProgress JournalDialog::CopyProgress() {
    return GetEngine().CopyEventJournalProgress();
}

ExchangeRecord JournalDialog::CopyFailure() {
    return GetEngine().WithRecords(
        [](const EngineRecords& records) { return records.eventJournal.failure; });
}

bool JournalDialog::TakeNewRecords(std::uint32_t max) {
    const JournalSlice<ModbusJournalRecord> slice =
        GetEngine().CopyEventJournalRecords(taken_, max);
    // Comes before the append, otherwise rows of two different reads would mix.
    if (slice.StartsOver(taken_)) {
        list_->Clear();
    }
    list_->Append(slice.records);
    taken_ = slice.Next();
    // A full slice may have more behind it: 2048 records for a max of 2048 asks for another turn,
    // 2047 ends the taking.
    return slice.records.size() == max;
}

void JournalDialog::ClearList() {
    list_->Clear();
    // Asks for zero records just to learn the current read. With a cursor at the start, the next
    // refresh would put the old rows back.
    taken_ = PastTheEnd(GetEngine().CopyEventJournalRecords({}, 0));
}

int JournalDialog::Rows() const {
    return list_->RowCount();
}

bool JournalDialog::SaveTo(const QString& path) {
    // The content comes from the engine's buffer, not from the list, and is copied inside the call
    // so that the file is written after it returns.
    const SensorJournalContent content = GetEngine().WithRecords([](const EngineRecords& records) {
        return CopySensorJournalContent(records.eventJournal.buffer);
    });
    return SaveEventJournalCsv(path.toStdString(), content, list_->ExportOrder());
}

}  // namespace kavrim::ui
