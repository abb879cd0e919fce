// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/MeJournalDialog.h"

#include "core/journals/JournalCsv.h"
#include "ui/journals/JournalControls.h"
#include "ui/journals/MeJournalListCtrl.h"

namespace kavrim::ui {
namespace {

// Ties the shared journal page to the engine's measurement journal and adds a filter that keeps
// only records with a threshold mark. The filter is applied as records are taken into the list and
// again when the file is saved, so both follow the check box. Changing the box empties the list
// and takes the engine's records again from the start, without a new read from the device.
const JournalPageBase::Journal kMeJournal{
    Operation::kReadMeasurementJournal,
    kEngineReadMeasurementJournal,
    kSeqReadMeasurementJournal,
    kMeJournalProgress,
    kMeJournalRecords,
    false,
    true,
    JournalFile(kMeJournalFileName),
    false,
};

}  // namespace

MeJournalDialog::MeJournalDialog(Settings& settings, QWidget* parent)
    : JournalPageBase(settings, kMeJournal, JournalControls(true),
                      MakeJournalList<MeJournalListCtrl>, parent),
      list_(RequireControl<MeJournalListCtrl>(this, kList)),
      thresholdsOnlyBox_(RequireControl<QCheckBox>(this, kThresholdsOnly)) {
    connect(thresholdsOnlyBox_, &QCheckBox::toggled, this, &MeJournalDialog::OnThresholdsOnly);
}

bool MeJournalDialog::StartRead() {
    return GetEngine().ReadMeasurementJournal();
}

JournalProgress MeJournalDialog::CopyProgress() {
    return GetEngine().CopyMeJournalProgress();
}

ExchangeRecord MeJournalDialog::CopyFailure() {
    return GetEngine().WithRecords(
        [](const EngineRecords& records) { return records.meJournal.failure; });
}

bool MeJournalDialog::TakeNewRecords(std::uint32_t max) {
    const JournalSlice<ModbusMeJournalRecord> slice = GetEngine().CopyMeJournalRecords(taken_, max);
    // This journal's list is not emptied when a read begins, so the old rows stay until a slice of
    // the new read arrives here.
    if (slice.StartsOver(taken_)) {
        list_->Clear();
    }
    // Only the records the list shows: not empty ones, and with the box checked only those with
    // a threshold mark.
    SensorMeJournalContent shown;
    // Unlike the event journal page, this method does not assign taken_ itself; the cursor goes
    // into this call together with the slice.
    AppendSensorMeJournalContent(shown, taken_, slice, thresholdsOnlyBox_->isChecked());
    list_->Append(shown);
    // Counts the records copied, not those shown: if 2048 were asked for and only 5 passed the
    // filter, the answer is still true, or the rest would not be taken.
    return slice.records.size() == max;
}

void MeJournalDialog::ClearList() {
    list_->Clear();
    taken_ = PastTheEnd(GetEngine().CopyMeJournalRecords({}, 0));
}

// Counts the rows the filter let through: 500 records read with no mark among them give 0 while
// the box is checked, and saving is then disabled.
int MeJournalDialog::Rows() const {
    return list_->RowCount();
}

void MeJournalDialog::OnThresholdsOnly(bool checked) {
    list_->SetThresholdsOnly(checked);
    // The whole journal again, through the new filter.
    list_->Clear();
    // A cursor at the start, the opposite of what ClearList sets, because here the records already
    // read are wanted again.
    taken_ = {};
    List().SetEmptyText(QStringLiteral("Журнал пуст"));
    RefreshList();
    // The filter can change the row count to or from 0, which decides whether the save button is
    // enabled.
    UpdateControls();
}

bool MeJournalDialog::SaveTo(const QString& path) {
    // Read once, so that the copied content and the CSV writer get the same filter setting.
    const bool thresholdsOnly = thresholdsOnlyBox_->isChecked();
    const SensorMeJournalContent content =
        GetEngine().WithRecords([thresholdsOnly](const EngineRecords& records) {
            return CopySensorMeJournalContent(records.meJournal.buffer, thresholdsOnly);
        });
    return SaveMeJournalCsv(path.toStdString(), content, thresholdsOnly, list_->ExportOrder());
}

}  // namespace kavrim::ui
