// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/measurements/MeasurementDialog.h"

#include <QTimer>
#include <array>
#include <utility>

#include "ui/graph/GraphWnd.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/Interaction.h"
#include "ui/kit/KeyForwarder.h"
#include "ui/kit/StringTable.h"
#include "ui/measurements/MeasurementEnvirListCtrl.h"
#include "ui/measurements/MeasurementGraphsWnd.h"
#include "ui/measurements/MeasurementListCtrl.h"
#include "ui/page/LinkStatusText.h"
#include "ui/page/Settings.h"

namespace kavrim::ui {
namespace {

using M = MeasurementDialog;

// The lists keep their height; the channel list and the graphs take the new width, the graphs
// the new height, and the environment list stays at the right.
constexpr Resize kChannelListResize{0, 0, 100, 0};
constexpr Resize kEnvironmentListResize{100, 0, 0, 0};

constexpr std::array<ControlSpec, 4> kControls = {{
    {M::kChannelList, ControlKind::kCustom, "", 7, 7, 421, 133, kChannelListResize},
    {M::kEnvironmentList, ControlKind::kCustom, "", 438, 7, 225, 133, kEnvironmentListResize},
    {M::kGraphs, ControlKind::kCustom, "", 7, 146, 656, 208, kFill},
    {M::kWriteLog, ControlKind::kCheckBox, "Запись в лог", 574, 356, 0, 0, kFollowBottomRight},
}};

QWidget* MakeControl(int id, QWidget* parent) {
    switch (id) {
        case M::kChannelList:
            return new MeasurementListCtrl(parent);
        case M::kEnvironmentList:
            return new MeasurementEnvirListCtrl(parent);
        case M::kGraphs:
            return new MeasurementGraphsWnd(parent);
        default:
            return nullptr;
    }
}

QWidget* Built(QWidget* page) {
    BuildControls(page, kControls, MakeControl);
    return page;
}

const FileRequest kLogFile{
    QStringLiteral("melog.csv"),
    QStringLiteral("csv"),
    {QStringLiteral("CSV files (*.csv)"), QStringLiteral("All files (*.*)")}};

// The latest points of the engine's list, as many as a pane shows.
SensorCalibrationLoopMeasurements LatestPoints(const SensorCalibrationLoopMeasurements& all) {
    SensorCalibrationLoopMeasurements latest;
    const std::size_t count = std::min(all.Size(), GraphWnd::kShownPointCount);
    for (std::size_t i = all.Size() - count; i < all.Size(); ++i) {
        latest.Append(all[i]);
    }
    return latest;
}

}  // namespace

MeasurementDialog::MeasurementDialog(Settings& settings, QWidget* parent)
    : Page(settings, parent),
      channels_(RequireControl<MeasurementListCtrl>(Built(this), kChannelList)),
      environment_(RequireControl<MeasurementEnvirListCtrl>(this, kEnvironmentList)),
      graphs_(RequireControl<MeasurementGraphsWnd>(this, kGraphs)),
      writeLog_(RequireControl<QCheckBox>(this, kWriteLog)) {
    connect(writeLog_, &QCheckBox::clicked, this, &MeasurementDialog::OnWriteLog);
    retry_.setSingleShot(true);
    retry_.setInterval(kPollRetryMs);
    connect(&retry_, &QTimer::timeout, this, &MeasurementDialog::Retry);
    graphs_->setEnabled(false);
    RefreshLists();
}

void MeasurementDialog::Activate() {
    RefreshLists();
    Subscriber().Subscribe(
        {kEngineStateChanged, kSequenceEnded, kDeviceStateChanged, kPointListChanged});
    graphs_->setEnabled(true);
    RefreshGraphs();
    ShowLogging(GetEngine().IsMeasurementLogOn());
    GetEngine().StartMeasurements();
}

void MeasurementDialog::Deactivate() {
    retry_.stop();
    SetStatusNote({});
    GetEngine().StopOperation();
    GetEngine().StopMeasurementLog();
    ShowLogging(false);
    channels_->Clear();
    graphs_->setEnabled(false);
}

void MeasurementDialog::OnKey(int key) {
    // Polling again after it ended (a failed link, say); a running poll goes on.
    if (key == ForwardedKeyEvent::kF2 && GetEngine().State() == kEngineIdle) {
        Retry();
    }
}

// Polling that ended on a failure (the detector silent, the port gone) starts again after a
// while; anything else the user started meanwhile goes first.
void MeasurementDialog::ScheduleRetry() {
    const LinkState link = GetEngine().LinkState();
    if (!IsLinkFailure(link) || GetEngine().State() != kEngineIdle || retry_.isActive()) {
        return;
    }
    retry_.start();
    SetStatusNote(PollRetryNote(retry_.interval() / 1000));
}

void MeasurementDialog::Retry() {
    retry_.stop();
    SetStatusNote({});
    if (IsActive() && GetEngine().State() == kEngineIdle) {
        GetEngine().StartMeasurements();
    }
}

void MeasurementDialog::OnNotification(const Notification& notification) {
    // Notifications still on their way when the tab was left change nothing.
    if (!IsActive()) {
        return;
    }
    switch (notification.code) {
        case kEngineStateChanged:
        case kSequenceEnded:
            listsStale_ = true;
            graphsStale_ = true;
            ScheduleRetry();
            break;
        case kDeviceStateChanged:
            listsStale_ = true;
            break;
        case kPointListChanged:
            graphsStale_ = true;
            break;
        default:
            return;
    }
    // A poll brings several notifications (each register block read, then the point list): the
    // page shows them all at the next turn of the event loop, once.
    if (!refreshScheduled_) {
        refreshScheduled_ = true;
        QTimer::singleShot(0, this, [this] { RefreshStale(); });
    }
}

void MeasurementDialog::RefreshStale() {
    refreshScheduled_ = false;
    if (!IsActive()) {
        listsStale_ = false;
        graphsStale_ = false;
        return;
    }
    if (std::exchange(listsStale_, false)) {
        RefreshLists();
    }
    if (std::exchange(graphsStale_, false)) {
        RefreshGraphs();
    }
    ReportLogWriteFailure();
}

void MeasurementDialog::ReportLogWriteFailure() {
    // The engine closed the file at the line it could not write; polling goes on without it.
    if (writeLog_->isChecked() && GetEngine().MeasurementLogError()) {
        ShowLogging(false);
        ShowError(Ask(), this, Str(254));  // "Сохранение файла не удалось."
    }
}

void MeasurementDialog::RefreshLists() {
    DeviceState state = GetEngine().CopyDeviceState();
    const LinkState link = GetEngine().LinkState();
    // After a lost link the last readings are no longer current: the rows stay, without them.
    if (IsLinkFailure(link)) {
        state.channelStatusValid = false;
        state.channelValuesValid = false;
        state.environmentValid = false;
        state.positionValid = false;
    }
    channels_->Show(state, link);
    environment_->Show(state);
}

void MeasurementDialog::RefreshGraphs() {
    struct Taken {
        DeviceState device;
        SensorCalibrationLoopMeasurements latest;
    };
    Taken taken = GetEngine().WithRecords([](const EngineRecords& records) {
        return Taken{records.device, LatestPoints(records.points)};
    });
    graphs_->Show(taken.device, taken.latest, GetEngine().LinkState());
}

void MeasurementDialog::OnWriteLog(bool checked) {
    if (!checked) {
        GetEngine().StopMeasurementLog();
        return;
    }
    const QString path = Ask().SaveFile(this, kLogFile);
    // A cancelled dialog, or a file that cannot be created, leaves the box cleared.
    ShowLogging(!path.isEmpty() && GetEngine().StartMeasurementLog(path.toStdString()));
}

void MeasurementDialog::ShowLogging(bool on) {
    const QSignalBlocker quiet(writeLog_);
    writeLog_->setChecked(on);
}

}  // namespace kavrim::ui
