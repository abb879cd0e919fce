/*
 * Sets up two journal tabs on top of JournalPageBase. Each passes its operation, engine state,
 * sequence and notification codes along with its control table, and adds the engine call that
 * starts its read. The base does the rest from these values: it aborts, subscribes and enables
 * buttons by them, so a code of the other journal would tie a tab to the wrong read.
 */
#include "ui/journals/JournalDialog.h"

#include <array>

namespace kavrim::ui {
namespace {

using J = JournalPageBase;

// The list takes the room; the progress bar gives up width to the buttons on its right.
constexpr std::array<ControlSpec, 7> kEventControls = {{
    {J::kList, ControlKind::kListView, "", 7, 7, 656, 342, kFill},
    {J::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13, kFollowBottom},
    {J::kProgress, ControlKind::kProgressBar, "", 239, 354, 80, 9, kWidenAtBottom},
    {J::kProgressText, ControlKind::kLabel, "", 325, 352, 60, 8, kFollowBottomRight},
    {J::kRead, ControlKind::kButton, "Прочитать (F2)", 389, 352, 90, 13, kFollowBottomRight},
    {J::kAbort, ControlKind::kButton, "Прервать (ESC)", 481, 352, 90, 13, kFollowBottomRight},
    {J::kSave, ControlKind::kButton, "Сохранить...", 573, 352, 90, 13, kFollowBottomRight},
}};

// The threshold box stands at 109, between the clear button, which ends at 7 + 90 = 97, and the
// progress bar, which starts at 239. The base looks up the read, abort and clear buttons by id, so
// a table without one of them does not fit it.
constexpr std::array<ControlSpec, 8> kMeControls = {{
    {J::kList, ControlKind::kListView, "", 7, 7, 656, 342, kFill},
    {J::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13, kFollowBottom},
    {J::kThresholdsOnly, ControlKind::kCheckBox, "только превышение порогов", 109, 354, 0, 0,
     kFollowBottom},
    {J::kProgress, ControlKind::kProgressBar, "", 239, 354, 80, 9, kWidenAtBottom},
    {J::kProgressText, ControlKind::kLabel, "", 325, 352, 60, 8, kFollowBottomRight},
    {J::kRead, ControlKind::kButton, "Прочитать (F2)", 389, 352, 90, 13, kFollowBottomRight},
    {J::kAbort, ControlKind::kButton, "Прервать (ESC)", 481, 352, 90, 13, kFollowBottomRight},
    {J::kSave, ControlKind::kButton, "Сохранить...", 573, 352, 90, 13, kFollowBottomRight},
}};

}  // namespace

// The values follow the field order of Journal. The engine state and the sequence share a type, as
// do the two notification codes, so a swap within either pair could go unnoticed by the compiler.
JournalDialog::JournalDialog(Settings& settings, QWidget* parent)
    : JournalPageBase(settings,
                      {Operation::kReadEventJournal, kEngineReadEventJournal, kSeqReadEventJournal,
                       kEventJournalProgress, kEventJournalRecords},
                      kEventControls, parent) {}

// Reached from the read button and when the tab is activated without rows; the base ignores the
// result.
bool JournalDialog::StartRead() {
    return GetEngine().ReadEventJournal();
}

MeJournalDialog::MeJournalDialog(Settings& settings, QWidget* parent)
    : JournalPageBase(settings,
                      {Operation::kReadMeasurementJournal, kEngineReadMeasurementJournal,
                       kSeqReadMeasurementJournal, kMeJournalProgress, kMeJournalRecords},
                      kMeControls, parent) {}

bool MeJournalDialog::StartRead() {
    return GetEngine().ReadMeasurementJournal();
}

}  // namespace kavrim::ui
