// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sensors/SensorDialog.h"

#include <array>

#include "core/device/DeviceWriteOutcome.h"
#include "core/settings/SensorProfileGrid.h"
#include "ui/kit/ChannelChoice.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/WriteOutcomeBox.h"
#include "ui/page/ProfileCommands.h"
#include "ui/page/Settings.h"
#include "ui/sensors/SensorListCtrl.h"
#include "ui/sensors/SensorRdListCtrl.h"

namespace kavrim::ui {
namespace {

using D = SensorDialog;

// The parameter grid takes the room; the read-back grid keeps its width and stays at the right.
constexpr Resize kParameterGridResize{0, 0, 100, 100};
constexpr Resize kReadBackGridResize{100, 0, 0, 100};

// kRead and kWrite are inherited ids; their buttons are reached through ReadButton() and
// WriteButton() and not looked up in the constructor.
constexpr std::array<ControlSpec, 8> kControls = {{
    {-1, ControlKind::kLabel, "Канал", 7, 15, 0, 0},
    {D::kChannelList, ControlKind::kComboList, "", 36, 13, 40, 13},
    {D::kParameterGrid, ControlKind::kCustom, "", 7, 33, 432, 315, kParameterGridResize},
    {D::kReadBackGrid, ControlKind::kCustom, "", 447, 33, 216, 315, kReadBackGridResize},
    {D::kLoadProfile, ControlKind::kButton, "Загрузить профиль", 7, 352, 90, 13, kFollowBottom},
    {D::kSaveProfile, ControlKind::kButton, "Сохранить профиль", 100, 352, 90, 13, kFollowBottom},
    {D::kWrite, ControlKind::kButton, "Записать (F1)", 481, 352, 90, 13, kFollowBottomRight},
    {D::kRead, ControlKind::kButton, "Прочитать (F2)", 573, 352, 90, 13, kFollowBottomRight},
}};

// Covers the two kCustom entries of the table; a further one needs a case here.
QWidget* MakeGrid(int id, QWidget* parent) {
    switch (id) {
        case D::kParameterGrid:
            return new SensorListCtrl(parent);
        case D::kReadBackGrid:
            return new SensorRdListCtrl(parent);
        default:
            return nullptr;
    }
}

}  // namespace

SensorDialog::SensorDialog(Settings& settings, QWidget* parent)
    : ReadWritePage(settings, kControls, parent, MakeGrid),
      grid_(RequireControl<SensorListCtrl>(this, kParameterGrid)),
      readBack_(RequireControl<SensorRdListCtrl>(this, kReadBackGrid)),
      channelList_(RequireControl<QComboBox>(this, kChannelList)),
      loadProfile_(RequireControl<QPushButton>(this, kLoadProfile)),
      saveProfile_(RequireControl<QPushButton>(this, kSaveProfile)) {
    ShowChannels(*channelList_, std::nullopt);
    settings.LoadProfile();
    grid_->SetProfile(settings.profile, channel_);

    connect(channelList_, &QComboBox::activated, this, &SensorDialog::OnChannelChosen);
    connect(ReadButton(), &QPushButton::clicked, this, [this] { Read(); });
    connect(WriteButton(), &QPushButton::clicked, this, [this] { Write(); });
    connect(loadProfile_, &QPushButton::clicked, this, [this] { LoadProfileCommand(); });
    connect(saveProfile_, &QPushButton::clicked, this,
            [this] { SaveProfileToFile(Context(), this); });
    connect(grid_, &SensorListCtrl::Edited, this, &SensorDialog::OnGridEdited);
    UpdateControls();
}

void SensorDialog::Activate() {
    // The device page may have loaded another profile meanwhile.
    grid_->SetProfile(Context().profile, channel_);
    // A read made on an earlier visit is no basis for a write.
    readSucceeded_ = false;
    UpdateControls();
    grid_->ClearResultImages();
    ClearReadValues();
    // Subscribing comes before the access and the read are started, so that the notifications they
    // cause find a subscriber.
    Subscriber().Subscribe({kEngineStateChanged, kSequenceEnded, kSensorStateChanged,
                            kDeviceStateChanged, kDeviceWriteResultChanged});
    linkOpen_ = GetEngine().StartSensorAccess();
    // Without access no read is tried here, since Read would at once attempt to open it a second
    // time. The user's next read does that.
    if (linkOpen_) {
        Read();
    }
    UpdateControls();
}

void SensorDialog::Deactivate() {
    GetEngine().StopOperation();
    GetEngine().StopSensorAccess();
    linkOpen_ = false;
    readSucceeded_ = false;
}

void SensorDialog::OnNotification(const Notification& notification) {
    // Notifications still on their way when the tab was left change nothing.
    if (!IsActive()) {
        return;
    }
    switch (notification.code) {
        case kEngineStateChanged: {
            const auto previous = static_cast<std::int32_t>(notification.wparam);
            const auto next = static_cast<std::int32_t>(notification.lparam);
            // The read's operation completes only after its sequence ended.
            if (previous == kEngineReadSensorParameters && next == kEngineIdle) {
                readSucceeded_ = GetEngine().LinkState() == kLinkReady;
            }
            if (previous == kEngineWriteSensorParameters && next != kEngineWriteSensorParameters) {
                ShowWriteOutcome();
            }
            break;
        }
        case kSequenceEnded:
            if (GetEngine().LinkState() == kLinkFailed) {
                ClearReadValues();
            }
            break;
        case kSensorStateChanged:
            lastSensor_ = GetEngine().CopySensorState();
            grid_->ShowSensorRead(lastSensor_);
            readBack_->ShowRead(lastSensor_);
            break;
        case kDeviceStateChanged:
            lastDevice_ = GetEngine().CopyDeviceState();
            grid_->ShowDeviceRead(lastDevice_);
            // Only the detector's channels; a choice it does not have moves to one it has.
            if (ShowChannels(*channelList_, ChannelMaskOf(lastDevice_))) {
                channel_ = std::max(0, channelList_->currentIndex());
                grid_->SetProfile(Context().profile, channel_);
            }
            break;
        case kDeviceWriteResultChanged:
            grid_->ShowWriteResult(GetEngine().CopyWriteResult());
            break;
        default:
            break;
    }
    UpdateControls();
}

void SensorDialog::OnChannelChosen(int index) {
    // An index outside the stored profiles, such as -1 for no selection, falls back to the first
    // channel.
    channel_ = index >= 0 && index < static_cast<int>(kStoredSensorProfiles) ? index : 0;
    grid_->SetProfile(Context().profile, channel_);
    grid_->ClearResultImages();
    Read();
}

void SensorDialog::Read() {
    if (!MayStart(Operation::kReadSensorParameters)) {
        return;
    }
    grid_->ClearResultImages();
    ClearReadValues();
    // Opening the access may have failed when the tab was activated, so each read tries again. If
    // it still fails, the read columns stay empty.
    if (!linkOpen_) {
        linkOpen_ = GetEngine().StartSensorAccess();
        if (!linkOpen_) {
            UpdateControls();
            return;
        }
    }
    // Cleared before the start, so that a result from before cannot pass for this read's;
    // OnNotification sets it again when the read succeeds.
    readSucceeded_ = false;
    GetEngine().ReadSensorParameters(channel_);
    UpdateControls();
}

// The basis points at this page's members and does not copy them, so it is meant for immediate
// use: the next notification may change what it points to.
SensorWriteBasis SensorDialog::Basis() const {
    return SensorWriteBasis{readSucceeded_ && lastSensor_.sensorType.valid, &lastSensor_,
                            &lastDevice_};
}

// Shared by Write and UpdateControls, so the button's state and the actual check follow one rule.
bool SensorDialog::WriteAllowed() const {
    return linkOpen_ && SensorWritePossible(grid_->Profile(), Basis(), channel_);
}

void SensorDialog::Write() {
    if (!MayStart(Operation::kWriteSensorParameters) || !WriteAllowed()) {
        return;
    }
    // The same build as "kavrim-cli sensor write": a refused one writes nothing.
    const SensorWriteBuild build = BuildSensorWrite(grid_->Profile(), channel_, Basis());
    // A refusal is reported before anything on the page changes, so marks, read values and
    // readSucceeded_ stay as they were.
    if (build.refusal != SensorWriteRefusal::kNone) {
        const std::string_view text = SensorWriteRefusalText(build.refusal);
        ShowError(Ask(), this, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    grid_->ClearResultImages();
    ClearReadValues();
    // The values read before the write no longer describe the sensor, so another write has to wait
    // for the read that ShowWriteOutcome starts.
    readSucceeded_ = false;
    GetEngine().WriteSensorParameters(channel_, build.record, build.request);
    UpdateControls();
}

void SensorDialog::ShowWriteOutcome() {
    // The qualification is needed: the plain name would find this member function, which takes no
    // arguments. The marks are cleared after the outcome has been shown, not before.
    kavrim::ui::ShowWriteOutcome(Ask(), this, ClassifyWriteResult(GetEngine().CopyWriteResult()));
    grid_->ClearResultImages();
    ClearReadValues();
    Read();
}

void SensorDialog::ClearReadValues() {
    grid_->ClearRead();
    readBack_->ClearRead();
}

void SensorDialog::OnGridEdited() {
    // Only the sensor part: the device part of the profile belongs to the device page.
    Settings& settings = Context();
    settings.profile.wrSensor = grid_->Profile().wrSensor;
    settings.profile.wrModbus = grid_->Profile().wrModbus;
    settings.profile.sensors = grid_->Profile().sensors;
    settings.SaveProfile();
    // The marks tell of the values last written, which the edit has just replaced.
    grid_->ClearResultImages();
    UpdateControls();
}

void SensorDialog::LoadProfileCommand() {
    if (LoadProfileFromFile(Context(), this)) {
        // The grid works on its own copy, so a newly loaded profile must be handed to it
        // explicitly.
        grid_->SetProfile(Context().profile, channel_);
        UpdateControls();
    }
}

void SensorDialog::UpdateControls() {
    ReadButton()->setEnabled(MayStart(Operation::kReadSensorParameters));
    WriteButton()->setEnabled(MayStart(Operation::kWriteSensorParameters) && WriteAllowed());
    const std::int32_t state = GetEngine().State();
    // The channel must not change during a write, because the grid uses its current channel to
    // pick the result item whose mark it shows. Loading a profile is locked as well, since it
    // would replace the values being written.
    const bool free =
        linkOpen_ && state != kEngineWriteSensorParameters && state != kEngineWriteDeviceParameters;
    // The list's type is spelled out because the pointers are of different classes and a bare
    // braced list would not deduce a common one.
    for (QWidget* control :
         std::initializer_list<QWidget*>{channelList_, loadProfile_, saveProfile_}) {
        control->setEnabled(free);
    }
}

}  // namespace kavrim::ui
