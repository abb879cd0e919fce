// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journals/JournalPageBase.h"

#include "core/journals/JournalReadReport.h"
#include "ui/journals/ClearJournalsDlg.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/ListView.h"
#include "ui/kit/PressButton.h"
#include "ui/page/LinkStatusText.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

// Records taken into the list at one turn of the event loop: a page entered after a long read
// takes them in pieces, so that the window answers between them.
constexpr std::uint32_t kRecordsPerTurn = 2048;

const QString kReadFailed = QStringLiteral("Чтение журнала не удалось");
const QString kNotArchived =
    QStringLiteral("Записи журналов не удалось сохранить в истории. Очистить журналы?");

QWidget* Built(QWidget* page, std::span<const ControlSpec> controls,
               const CustomControls& makeList) {
    BuildControls(page, controls, makeList);
    return page;
}

QString EmptyTextOf(std::int32_t status) {
    switch (status) {
        case kJournalReading:
            return QStringLiteral("Производится чтение...");
        case kJournalReadFailed:
            return kReadFailed;
        case kJournalReadFinished:
            return QStringLiteral("Журнал пуст");
        default:
            return QStringLiteral("Журнал не прочитан");
    }
}

}  // namespace

JournalPageBase::JournalPageBase(Settings& settings, const Journal& journal,
                                 std::span<const ControlSpec> controls,
                                 const CustomControls& makeList, QWidget* parent)
    : Page(settings, parent),
      journal_(journal),
      list_(RequireControl<ListView>(Built(this, controls, makeList), kList)),
      read_(RequireControl<QPushButton>(this, kRead)),
      abort_(RequireControl<QPushButton>(this, kAbort)),
      clear_(RequireControl<QPushButton>(this, kClear)),
      save_(RequireControl<QPushButton>(this, kSave)),
      progress_(RequireControl<QProgressBar>(this, kProgress)),
      progressText_(RequireControl<QLabel>(this, kProgressText)),
      readStatus_(RequireControl<QLabel>(this, kReadStatus)) {
    connect(read_, &QPushButton::clicked, this, &JournalPageBase::Read);
    connect(abort_, &QPushButton::clicked, this, &JournalPageBase::Abort);
    connect(clear_, &QPushButton::clicked, this, &JournalPageBase::ClearJournals);
    connect(save_, &QPushButton::clicked, this, &JournalPageBase::Save);
    progress_->setRange(0, 1);
    progress_->setValue(0);
    takeTimer_.setSingleShot(true);
    showTimer_.setSingleShot(true);
    connect(&takeTimer_, &QTimer::timeout, this, &JournalPageBase::TakeRecords);
    connect(&showTimer_, &QTimer::timeout, this, &JournalPageBase::Show);
    list_->SetEmptyText(EmptyTextOf(kJournalNotRead));
    if (HistoryLink* history = settings.History()) {
        archiver_ = std::make_unique<JournalArchiver>(GetEngine(), *history);
    }
}

void JournalPageBase::OnKey(int key) {
    if (key == ForwardedKeyEvent::kF2) {
        PressButton(read_);
    } else if (key == ForwardedKeyEvent::kEscape) {
        PressButton(abort_);
    }
}

void JournalPageBase::Activate() {
    RefreshList();
    UpdateControls();
    UpdateProgress();
    Subscriber().Subscribe({kEngineStateChanged, journal_.progressCode, journal_.recordsCode,
                            kEventJournalProgress, kMeJournalProgress});
    if (Rows() == 0) {
        Read();
    }
}

void JournalPageBase::Deactivate() {
    // Leaving the tab drops the clear that waited for the archive.
    if (archiver_) {
        archiver_->Cancel();
    }
    SetStatusNote({});
    GetEngine().StopOperation();
    list_->setUpdatesEnabled(true);
}

void JournalPageBase::OnNotification(const Notification& notification) {
    // Notifications still on their way when the tab was left change nothing.
    if (!IsActive()) {
        return;
    }
    if (archiver_) {
        archiver_->OnNotification(notification);
        SetStatusNote(archiver_->ProgressText());
    }
    if (notification.code == kEngineStateChanged) {
        if (Reading()) {
            // A read has begun: its controls at once, its rows with the next show.
            UpdateControls();
            if (!showTimer_.isActive()) {
                showTimer_.start(kRefreshIntervalMs);
            }
        } else {
            showTimer_.start(0);  // a read ended, or the engine turned to something else
        }
    } else if (notification.code == journal_.progressCode ||
               notification.code == journal_.recordsCode) {
        ScheduleTake();
    }
}

bool JournalPageBase::Reading() const {
    return GetEngine().State() == journal_.engineState;
}

bool JournalPageBase::ReadAllowed() const {
    return GetEngine().State() == kEngineIdle && MayStart(journal_.operation) && !Archiving();
}

void JournalPageBase::Read() {
    if (!ReadAllowed()) {
        return;
    }
    if (journal_.emptyBeforeRead) {
        ClearList();
        List().SetEmptyText(EmptyTextOf(kJournalReading));
    }
    aborted_ = false;
    readRefused_ = !StartRead();
    refusedLinkState_ = GetEngine().LinkState();
    if (readRefused_) {
        List().SetEmptyText(kReadFailed);
    }
    UpdateControls();
    UpdateProgress();
}

void JournalPageBase::Abort() {
    if (GetEngine().AbortOperation(journal_.engineState, journal_.sequence)) {
        aborted_ = true;
    }
}

void JournalPageBase::ClearJournals() {
    if (!MayStart(Operation::kClearJournals) || Archiving()) {
        return;
    }
    ClearJournalsDlg dialog(journal_.clearEvents, journal_.clearMeasurements, this);
    if (Ask().RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    const bool events = dialog.EventJournal();
    const bool measurements = dialog.MeJournal();
    if (!archiver_) {
        GetEngine().ClearJournals(events, measurements);
        return;
    }
    // What the history does not hold yet is read into it first; without that the records
    // would be lost, which is asked.
    archiver_->Start(events, measurements, [this, events, measurements](bool archived) {
        SetStatusNote({});
        if (archived || Confirm(Ask(), this, kNotArchived)) {
            GetEngine().ClearJournals(events, measurements);
        }
        UpdateControls();
    });
    UpdateControls();
}

void JournalPageBase::Save() {
    if (Rows() == 0 || GetEngine().State() == journal_.engineState) {
        return;
    }
    const QString path = Ask().SaveFile(this, journal_.file);
    if (!path.isEmpty() && !SaveTo(path)) {
        ShowError(Ask(), this, QStringLiteral("Сохранение файла не удалось."));
    }
}

bool JournalPageBase::RefreshList() {
    const bool more = TakeNewRecords(kRecordsPerTurn);
    if (more) {
        ScheduleTake();  // the rest of a long journal at the next turns
    }
    if (Rows() > 0) {
        List().SetEmptyText(EmptyTextOf(kJournalReadFinished));
    } else {
        List().SetEmptyText(readRefused_ ? kReadFailed : EmptyTextOf(CopyProgress().status));
    }
    return more;
}

// A read brings two notifications a chunk, often hundreds a second. While it goes on, the page
// takes the new records at most every kRefreshIntervalMs, all that came meanwhile at once, and
// draws the list and shows the progress as often: the list grows while the worker reads, and is
// laid out again (which costs more the more rows it has) some twenty times a second rather than
// at every chunk. When the read has ended the rest comes at the next turns, and the list is
// drawn once, when it has all.
void JournalPageBase::ScheduleTake() {
    const int interval = Reading() ? kRefreshIntervalMs : 0;
    if (!takeTimer_.isActive() || takeTimer_.remainingTime() > interval) {
        takeTimer_.start(interval);
    }
}

void JournalPageBase::TakeRecords() {
    if (!IsActive()) {
        return;
    }
    list_->setUpdatesEnabled(false);  // rows, scroll bar and header drawn at the next show
    const bool more = RefreshList();
    if (!Reading() && !more) {
        showTimer_.start(0);
    } else if (!showTimer_.isActive()) {
        showTimer_.start(kRefreshIntervalMs);
    }
}

void JournalPageBase::Show() {
    // Left undrawn while the rest of a journal that has been read is still being taken.
    const bool more = IsActive() && RefreshList();
    list_->setUpdatesEnabled(!more || Reading());
    if (IsActive()) {
        UpdateProgress();
        UpdateControls();
    }
}

void JournalPageBase::UpdateControls() {
    const std::int32_t state = GetEngine().State();
    read_->setEnabled(ReadAllowed());
    abort_->setEnabled(state == journal_.engineState);
    clear_->setEnabled(MayStart(Operation::kClearJournals) && !Archiving());
    save_->setEnabled(state != journal_.engineState && Rows() > 0);
}

void JournalPageBase::UpdateProgress() {
    const JournalProgress progress = CopyProgress();
    // A progress bar repaints itself (and so the whole window) at once when its value moves;
    // drawn with the rest at the next turn instead.
    progress_->setUpdatesEnabled(false);
    if (progress.status == kJournalNotRead) {
        progress_->setRange(0, 1);
        progress_->setValue(0);
        progressText_->clear();
    } else {
        // A range of 0..0 would turn the bar into a busy indicator.
        progress_->setRange(0,
                            static_cast<int>(std::max<std::uint32_t>(progress.recordsToRead, 1)));
        progress_->setValue(
            static_cast<int>(std::min(progress.recordsRead, progress.recordsToRead)));
        progressText_->setText(
            QStringLiteral("%1/%2").arg(progress.recordsRead).arg(progress.recordsToRead));
    }
    progress_->setUpdatesEnabled(true);
    if (readRefused_) {
        const QString link = LinkStateText(refusedLinkState_);
        readStatus_->setText(link.isEmpty() ? kReadFailed
                                            : kReadFailed + QStringLiteral(": ") + link);
        return;
    }
    if (aborted_ && progress.status == kJournalNotRead) {
        readStatus_->setText(QStringLiteral("Чтение прервано"));
        return;
    }
    const ExchangeRecord failure =
        progress.status == kJournalReadFailed ? CopyFailure() : ExchangeRecord{};
    readStatus_->setText(QString::fromStdString(JournalReadReport(progress, failure)));
}

}  // namespace kavrim::ui
