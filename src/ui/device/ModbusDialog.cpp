#include "ui/device/ModbusDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <array>
#include <ctime>

#include "core/settings/ProfileFile.h"
#include "ui/app/Settings.h"
#include "ui/device/ModbusListCtrl.h"
#include "ui/device/ModbusRdListCtrl.h"

namespace kavrim::ui {
namespace {

using D = ModbusDialog;

// The two grids take the places of the frames.
constexpr std::array<ControlSpec, 9> kControls = {{
    {D::kParameterGrid, ControlKind::kFrame, "", 7, 7, 432, 315},
    {D::kReadBackGrid, ControlKind::kFrame, "", 447, 7, 216, 315},
    {D::kIncrementSerial, ControlKind::kCheckBox, "Инкремент серийного номера прибора", 36, 331, 0,
     0},
    {D::kClearJournals, ControlKind::kCheckBox, "Очистка журналов", 206, 331, 0, 0},
    {D::kSetCurrentTime, ControlKind::kCheckBox, "Установка текущего времени", 314, 331, 0, 0},
    {D::kLoadProfile, ControlKind::kButton, "Загрузить профиль", 7, 352, 90, 13},
    {D::kSaveProfile, ControlKind::kButton, "Сохранить профиль", 100, 352, 90, 13},
    {D::kWrite, ControlKind::kButton, "Записать (F1)", 481, 352, 90, 13},
    {D::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13},
}};

constexpr int kClockTimerMs = 1000;

template <typename Grid>
Grid* TakePlaceOf(QWidget* page, int id) {
    auto* frame = Control<QFrame>(page, id);
    auto* grid = new Grid(page);
    grid->setGeometry(frame->geometry());
    delete frame;
    grid->setObjectName(QString::number(id));
    return grid;
}

std::int64_t PcTimeNow() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace

ModbusDialog::ModbusDialog(Engine& engine, QtMessagePoster& poster, QWidget* parent)
    : ReadWritePage(engine, poster, kControls, true, parent),
      settings_(Settings::Instance()),
      dialogs_(DefaultDevicePageDialogs()) {
    grid_ = TakePlaceOf<ModbusListCtrl>(this, kParameterGrid);
    readBack_ = TakePlaceOf<ModbusRdListCtrl>(this, kReadBackGrid);

    if (settings_ != nullptr) {
        common_ = ReadDeviceCommonSettings(settings_->Store());
        settings_->LoadProfile();
        grid_->SetProfile(settings_->profile);
    }
    grid_->SetSerialNumber(common_.serial);
    Control<QCheckBox>(this, kIncrementSerial)->setChecked(common_.increment);
    Control<QCheckBox>(this, kClearJournals)->setChecked(common_.clearJournals);
    Control<QCheckBox>(this, kSetCurrentTime)->setChecked(common_.setCurrentTime);

    connect(Control<QPushButton>(this, kRead), &QPushButton::clicked, this, [this] { Read(); });
    connect(Control<QPushButton>(this, kWrite), &QPushButton::clicked, this, [this] { Write(); });
    connect(Control<QPushButton>(this, kLoadProfile), &QPushButton::clicked, this,
            [this] { LoadProfileCommand(); });
    connect(Control<QPushButton>(this, kSaveProfile), &QPushButton::clicked, this,
            [this] { SaveProfileCommand(); });
    for (const int id : {kIncrementSerial, kClearJournals, kSetCurrentTime}) {
        connect(Control<QCheckBox>(this, id), &QCheckBox::toggled, this,
                [this, id](bool checked) { OnCheckBox(id, checked); });
    }
    connect(grid_, &ModbusListCtrl::Edited, this, &ModbusDialog::OnGridEdited);

    clockTimer_.setInterval(kClockTimerMs);
    connect(&clockTimer_, &QTimer::timeout, this, [this] {
        readBack_->TickClock(PcTimeNow());
        UpdateControls();
    });
    UpdateControls();
}

void ModbusDialog::Activate() {
    UpdateControls();
    grid_->ClearResultImages();
    ClearReadValues();
    Subscriber().Subscribe(
        {kEngineStateChanged, kSequenceEnded, kDeviceStateChanged, kDeviceWriteResultChanged});
    clockTimer_.start();
    Read();
}

void ModbusDialog::Deactivate() {
    clockTimer_.stop();
    GetEngine().StopOperation();
}

void ModbusDialog::OnNotification(const Notification& notification) {
    // Notifications still on their way when the tab was left change nothing.
    if (!IsActive()) {
        return;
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
    if (!GetEngine().CanStart(Operation::kReadDeviceParameters)) {
        return;
    }
    grid_->ClearResultImages();
    ClearReadValues();
    GetEngine().ReadDeviceParameters();
}

bool ModbusDialog::WriteAllowed() const {
    return grid_->WritePossible() || common_.clearJournals || common_.setCurrentTime;
}

void ModbusDialog::Write() {
    if (!GetEngine().CanStart(Operation::kWriteDeviceParameters) || !WriteAllowed()) {
        return;
    }
    // Built before column 3 goes: the request starts from the blocks last read.
    DeviceWriteRequest request = grid_->BuildWriteRequest();
    request.clearJournals = common_.clearJournals;
    request.setClock = common_.setCurrentTime;
    grid_->ClearResultImages();
    ClearReadValues();
    GetEngine().WriteDeviceParameters(request);
}

void ModbusDialog::ShowWriteOutcome() {
    const DeviceWriteResult result = GetEngine().CopyWriteResult();
    const WriteOutcome outcome = ClassifyWriteResult(result);
    if (dialogs_.writeOutcome) {
        dialogs_.writeOutcome(this, outcome, WriteOutcomeText(outcome));
    }
    // The next detector gets the next number, once this one has taken its own.
    if (outcome == WriteOutcome::kSucceeded && common_.increment &&
        result.status[kItemSerialNumber] == kWritten) {
        ++common_.serial;
        SaveDeviceCommon();
        grid_->SetSerialNumber(common_.serial);
    }
    grid_->ClearResultImages();
    ClearReadValues();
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

void ModbusDialog::OnGridEdited(bool serialNumberChanged) {
    if (serialNumberChanged) {
        common_.serial = grid_->SerialNumber();
        SaveDeviceCommon();
    } else if (settings_ != nullptr) {
        // Only the device part: the sensor part of the profile belongs to the sensor page.
        settings_->profile.deviceGroups = grid_->Profile().deviceGroups;
        settings_->profile.device = grid_->Profile().device;
        settings_->SaveProfile();
    }
    grid_->ClearResultImages();
    UpdateControls();
}

void ModbusDialog::OnCheckBox(int id, bool checked) {
    switch (id) {
        case kIncrementSerial:
            common_.increment = checked;
            break;
        case kClearJournals:
            common_.clearJournals = checked;
            break;
        case kSetCurrentTime:
            common_.setCurrentTime = checked;
            break;
        default:
            return;
    }
    SaveDeviceCommon();
    UpdateControls();
}

void ModbusDialog::SaveDeviceCommon() {
    if (settings_ != nullptr) {
        WriteDeviceCommonSettings(settings_->Store(), common_);
        settings_->Store().Save();
    }
}

void ModbusDialog::LoadProfileCommand() {
    const QString path = dialogs_.openProfile ? dialogs_.openProfile(this) : QString();
    if (path.isEmpty() || settings_ == nullptr) {
        return;
    }
    settings_->profile = LoadProfileFile(path.toStdString());
    settings_->SaveProfile();
    grid_->SetProfile(settings_->profile);
    UpdateControls();
}

void ModbusDialog::SaveProfileCommand() {
    const QString path = dialogs_.saveProfile ? dialogs_.saveProfile(this) : QString();
    if (path.isEmpty() || settings_ == nullptr) {
        return;
    }
    SaveProfileFile(path.toStdString(), settings_->profile);
}

void ModbusDialog::UpdateControls() {
    const std::int32_t state = GetEngine().State();
    Control<QPushButton>(this, kRead)
        ->setEnabled(GetEngine().CanStart(Operation::kReadDeviceParameters));
    Control<QPushButton>(this, kWrite)
        ->setEnabled(GetEngine().CanStart(Operation::kWriteDeviceParameters) && WriteAllowed());
    const bool writing =
        state == kEngineWriteSensorParameters || state == kEngineWriteDeviceParameters;
    for (const int id :
         {kIncrementSerial, kClearJournals, kSetCurrentTime, kLoadProfile, kSaveProfile}) {
        Control<QWidget>(this, id)->setEnabled(!writing);
    }
}

}  // namespace kavrim::ui
