// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/device/ModbusDialog.h"

#include <array>
#include <ctime>

#include "core/device/DeviceWriteQuestions.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/device/ModbusRdListCtrl.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/WriteOutcomeBox.h"
#include "ui/page/ProfileCommands.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using D = ModbusDialog;

// The parameter grid takes the room; the read-back grid keeps its width (its short values and
// bold title need it) and stays at the right.
constexpr Resize kParameterGridResize{0, 0, 100, 100};
constexpr Resize kReadBackGridResize{100, 0, 0, 100};

// The right edges meet at 663: the read-back grid at 447 + 216 and the read button at 573 + 90. A
// change of one width needs the other moved as well.
constexpr std::array<ControlSpec, 9> kControls = {{
    {D::kParameterGrid, ControlKind::kCustom, "", 7, 7, 432, 315, kParameterGridResize},
    {D::kReadBackGrid, ControlKind::kCustom, "", 447, 7, 216, 315, kReadBackGridResize},
    {D::kIncrementSerial, ControlKind::kCheckBox, "Инкремент серийного номера прибора", 36, 331, 0,
     0, kFollowBottom},
    {D::kClearJournals, ControlKind::kCheckBox, "Очистка журналов", 206, 331, 0, 0, kFollowBottom},
    {D::kSetCurrentTime, ControlKind::kCheckBox, "Установка текущего времени", 314, 331, 0, 0,
     kFollowBottom},
    {D::kLoadProfile, ControlKind::kButton, "Загрузить профиль", 7, 352, 90, 13, kFollowBottom},
    {D::kSaveProfile, ControlKind::kButton, "Сохранить профиль", 100, 352, 90, 13, kFollowBottom},
    {D::kWrite, ControlKind::kButton, "Записать (F1)", 481, 352, 90, 13, kFollowBottomRight},
    {D::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13, kFollowBottomRight},
}};

QWidget* MakeGrid(int id, QWidget* parent) {
    switch (id) {
        case D::kParameterGrid:
            return new ModbusListCtrl(parent);
        case D::kReadBackGrid:
            return new ModbusRdListCtrl(parent);
        default:
            return nullptr;
    }
}

constexpr int kClockTimerMs = 1000;

std::int64_t PcTimeNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

ModbusDialog::ModbusDialog(Settings& settings, QWidget* parent)
    : ReadWritePage(settings, kControls, parent, MakeGrid),
      grid_(RequireControl<ModbusListCtrl>(this, kParameterGrid)),
      readBack_(RequireControl<ModbusRdListCtrl>(this, kReadBackGrid)),
      incrementSerial_(RequireControl<QCheckBox>(this, kIncrementSerial)),
      clearJournals_(RequireControl<QCheckBox>(this, kClearJournals)),
      setCurrentTime_(RequireControl<QCheckBox>(this, kSetCurrentTime)),
      loadProfile_(RequireControl<QPushButton>(this, kLoadProfile)),
      saveProfile_(RequireControl<QPushButton>(this, kSaveProfile)) {
    common_ = ReadDeviceCommonSettings(settings.Store());
    settings.LoadProfile();
    grid_->SetProfile(settings.profile);
    grid_->SetSerialNumber(common_.serial);
    incrementSerial_->setChecked(common_.increment);
    clearJournals_->setChecked(common_.clearJournals);
    setCurrentTime_->setChecked(common_.setCurrentTime);

    connect(ReadButton(), &QPushButton::clicked, this, [this] { Read(); });
    connect(WriteButton(), &QPushButton::clicked, this, [this] { Write(); });
    connect(loadProfile_, &QPushButton::clicked, this, [this] { LoadProfileCommand(); });
    connect(saveProfile_, &QPushButton::clicked, this, [this] { SaveProfileCommand(); });
    for (QCheckBox* box : {incrementSerial_, clearJournals_, setCurrentTime_}) {
        connect(box, &QCheckBox::toggled, this,
                [this, box](bool checked) { OnCheckBox(box, checked); });
    }
    connect(grid_, &ModbusListCtrl::Edited, this, &ModbusDialog::OnGridEdited);

    if (HistoryLink* history = settings.History()) {
        archiver_ = std::make_unique<JournalArchiver>(GetEngine(), *history);
    }
    clockTimer_.setInterval(kClockTimerMs);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        readBack_->TickClock(PcTimeNow());
        UpdateControls();
    });
    UpdateControls();
}

void ModbusDialog::Activate() {
    // The sensor page may have loaded another profile meanwhile.
    grid_->SetProfile(Context().profile);
    UpdateControls();
    grid_->ClearResultImages();
    ClearReadValues();
    Subscriber().Subscribe({kEngineStateChanged, kSequenceEnded, kDeviceStateChanged,
                            kDeviceWriteResultChanged, kEventJournalProgress, kMeJournalProgress});
    clockTimer_.start();
    Read();
}

void ModbusDialog::Deactivate() {
    clockTimer_.stop();
    // Leaving the tab drops the write that waited for the archive.
    if (archiver_) {
        archiver_->Cancel();
    }
    SetStatusNote({});
    GetEngine().StopOperation();
}

void ModbusDialog::OnNotification(const Notification& notification) {
    // Notifications still on their way when the tab was left change nothing.
    if (!IsActive()) {
        return;
    }
    if (archiver_) {
        archiver_->OnNotification(notification);
        SetStatusNote(archiver_->ProgressText());
    }
    switch (notification.code) {
        case kEngineStateChanged:
            if (static_cast<std::int64_t>(notification.wparam) == kEngineWriteDeviceParameters &&
                notification.lparam != kEngineWriteDeviceParameters) {
                ShowWriteOutcome();
            }
            break;
        case kSequenceEnded:
            if (GetEngine().LinkState() == kLinkFailed) {
                ClearReadValues();
            }
            break;
        case kDeviceStateChanged:
            ShowDeviceState();
            break;
        case kDeviceWriteResultChanged:
            grid_->ShowWriteResult(GetEngine().CopyWriteResult());
            break;
        default:
            break;
    }
    UpdateControls();
}

void ModbusDialog::Read() {
    if (!MayStart(Operation::kReadDeviceParameters) || Archiving()) {
        return;
    }
    grid_->ClearResultImages();
    ClearReadValues();
    GetEngine().ReadDeviceParameters();
}

// Clearing the journals or setting the clock is enough for a write by itself. With no group
// checked and only the time option on, the write goes ahead and its request carries no parameter
// blocks.
bool ModbusDialog::WriteAllowed() const {
    return grid_->WritePossible() || common_.clearJournals || common_.setCurrentTime;
}

void ModbusDialog::Write() {
    if (!MayStart(Operation::kWriteDeviceParameters) || !WriteAllowed() || Archiving()) {
        return;
    }
    // Built before column 3 goes: the request starts from the blocks last read.
    DeviceWriteRequest request = grid_->BuildWriteRequest();
    request.clearJournals = common_.clearJournals;
    request.setClock = common_.setCurrentTime;
    // What a field detector would lose is asked first; a cancel writes nothing. Journal records
    // that the service history takes first are not lost: then the question is asked only when
    // that did not work.
    const DeviceState lastRead = GetEngine().CopyDeviceState();
    const std::optional<std::string> journalQuestion = JournalClearQuestion(request, lastRead);
    const bool archiveFirst = journalQuestion && archiver_;
    for (const auto& question : {archiveFirst ? std::nullopt : journalQuestion,
                                 VerificationDateQuestion(request, lastRead)}) {
        if (question && !Confirm(Ask(), this, QString::fromStdString(*question))) {
            return;
        }
    }
    if (!archiveFirst) {
        StartWrite(request);
        return;
    }
    archiver_->Start(true, true, [this, request, question = *journalQuestion](bool archived) {
        SetStatusNote({});
        if (archived || Confirm(Ask(), this, QString::fromStdString(question))) {
            StartWrite(request);
        }
        UpdateControls();
    });
    UpdateControls();
}

void ModbusDialog::StartWrite(const DeviceWriteRequest& request) {
    grid_->ClearResultImages();
    ClearReadValues();
    GetEngine().WriteDeviceParameters(request);
}

void ModbusDialog::ShowWriteOutcome() {
    // Copied once before the box opens, so the outcome shown and the serial number decision below
    // rest on the same result.
    const DeviceWriteResult result = GetEngine().CopyWriteResult();
    const WriteOutcome outcome = ClassifyWriteResult(result);
    // Qualified, because the member function of the same name hides the free one.
    kavrim::ui::ShowWriteOutcome(Ask(), this, outcome);
    // The next detector gets the next number, once this one has taken its own.
    if (outcome == WriteOutcome::kSucceeded && common_.increment &&
        result.status[kItemSerialNumber] == kWritten) {
        // After 1041 has been written, 1042 is stored and shown for the next detector. A partial
        // write, or one that did not write the serial number, leaves the number as it is.
        ++common_.serial;
        SaveDeviceCommon();
        grid_->SetSerialNumber(common_.serial);
    }
    grid_->ClearResultImages();
    ClearReadValues();
    // Write emptied the read values, and the next parameter write is built on a last read, so the
    // detector is read again whatever the outcome was.
    Read();
}

void ModbusDialog::ClearReadValues() {
    grid_->ClearRead();
    readBack_->ClearRead();
}

void ModbusDialog::ShowDeviceState() {
    const DeviceState state = GetEngine().CopyDeviceState();
    grid_->ShowRead(state);
    readBack_->ShowRead(state, PcTimeNow());
}

// The serial number lives in the common device settings and everything else in the profile, so the
// flag decides which of the two is saved.
void ModbusDialog::OnGridEdited(bool serialNumberChanged) {
    if (serialNumberChanged) {
        common_.serial = grid_->SerialNumber();
        SaveDeviceCommon();
    } else {
        // Only the device part: the sensor part of the profile belongs to the sensor page.
        Settings& settings = Context();
        settings.profile.deviceGroups = grid_->Profile().deviceGroups;
        settings.profile.device = grid_->Profile().device;
        settings.SaveProfile();
    }
    // The marks told how the previous values were written and would mislead next to an edited one.
    grid_->ClearResultImages();
    UpdateControls();
}

void ModbusDialog::OnCheckBox(QCheckBox* box, bool checked) {
    if (box == incrementSerial_) {
        common_.increment = checked;
    } else if (box == clearJournals_) {
        common_.clearJournals = checked;
    } else {
        common_.setCurrentTime = checked;
    }
    // Runs before UpdateControls, but the button state comes from common_ itself, not from the
    // store.
    SaveDeviceCommon();
    UpdateControls();
}

void ModbusDialog::SaveDeviceCommon() {
    WriteDeviceCommonSettings(Context().Store(), common_);
    Context().SaveStore();
}

void ModbusDialog::LoadProfileCommand() {
    // A false return means no profile was loaded, and the grid keeps what it has.
    if (LoadProfileFromFile(Context(), this)) {
        grid_->SetProfile(Context().profile);
        UpdateControls();
    }
}

void ModbusDialog::SaveProfileCommand() {
    SaveProfileToFile(Context(), this);
}

void ModbusDialog::UpdateControls() {
    ReadButton()->setEnabled(MayStart(Operation::kReadDeviceParameters) && !Archiving());
    WriteButton()->setEnabled(MayStart(Operation::kWriteDeviceParameters) && WriteAllowed() &&
                              !Archiving());
    const std::int32_t state = GetEngine().State();
    const bool writing = state == kEngineWriteSensorParameters ||
                         state == kEngineWriteDeviceParameters || Archiving();
    for (QWidget* control : std::initializer_list<QWidget*>{
             incrementSerial_, clearJournals_, setCurrentTime_, loadProfile_, saveProfile_}) {
        control->setEnabled(!writing);
    }
}

}  // namespace kavrim::ui
