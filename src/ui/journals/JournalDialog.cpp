#include "ui/journals/JournalDialog.h"

#include <QPushButton>
#include <array>

#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

constexpr std::array<ControlSpec, 7> kEventControls = {{
    {JournalPageBase::kList, ControlKind::kListView, "", 7, 7, 656, 342},
    {JournalPageBase::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13},
    {JournalPageBase::kProgress, ControlKind::kProgressBar, "", 239, 354, 80, 9},
    {JournalPageBase::kProgressText, ControlKind::kLabel, "", 325, 352, 60, 8},
    {JournalPageBase::kRead, ControlKind::kButton, "Прочитать (F2)", 389, 352, 90, 13},
    {JournalPageBase::kAbort, ControlKind::kButton, "Прервать (ESC)", 481, 352, 90, 13},
    {JournalPageBase::kSave, ControlKind::kButton, "Сохранить...", 573, 352, 90, 13},
}};

constexpr std::array<ControlSpec, 8> kMeControls = {{
    {JournalPageBase::kList, ControlKind::kListView, "", 7, 7, 656, 342},
    {JournalPageBase::kClear, ControlKind::kButton, "Очистить журналы", 7, 352, 90, 13},
    {JournalPageBase::kThresholdsOnly, ControlKind::kCheckBox, "только превышение порогов", 109,
     354, 120, 10},
    {JournalPageBase::kProgress, ControlKind::kProgressBar, "", 239, 354, 80, 9},
    {JournalPageBase::kProgressText, ControlKind::kLabel, "", 325, 352, 60, 8},
    {JournalPageBase::kRead, ControlKind::kButton, "Прочитать (F2)", 389, 352, 90, 13},
    {JournalPageBase::kAbort, ControlKind::kButton, "Прервать (ESC)", 481, 352, 90, 13},
    {JournalPageBase::kSave, ControlKind::kButton, "Сохранить...", 573, 352, 90, 13},
}};

template <typename Dialog>
void Wire(Dialog* dialog, Engine& engine, const JournalPageBase::Journal& journal) {
    QObject::connect(Control<QPushButton>(dialog, JournalPageBase::kRead), &QPushButton::clicked,
                     dialog, [dialog] { dialog->Read(); });
    QObject::connect(
        Control<QPushButton>(dialog, JournalPageBase::kAbort), &QPushButton::clicked, dialog,
        [&engine, journal] { engine.AbortOperation(journal.engineState, journal.sequence); });
}

}  // namespace

JournalDialog::JournalDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : JournalPageBase(engine, poster,
                      {Operation::kReadEventJournal, kEngineReadEventJournal, kSeqReadEventJournal,
                       kEventJournalProgress, kEventJournalRecords},
                      parent) {
    BuildControls(this, kEventControls);
    Wire(this, engine, journal_);
}

bool JournalDialog::StartRead() {
    return GetEngine().ReadEventJournal();
}

MeJournalDialog::MeJournalDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : JournalPageBase(engine, poster,
                      {Operation::kReadMeasurementJournal, kEngineReadMeasurementJournal,
                       kSeqReadMeasurementJournal, kMeJournalProgress, kMeJournalRecords},
                      parent) {
    BuildControls(this, kMeControls);
    Wire(this, engine, journal_);
}

bool MeJournalDialog::StartRead() {
    return GetEngine().ReadMeasurementJournal();
}

}  // namespace kavrim::ui
