// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QTimer>

#include "ui/page/Page.h"

namespace kavrim::ui {

class MeasurementEnvirListCtrl;
class MeasurementGraphsWnd;
class MeasurementListCtrl;

// The first tab: live readings. While it is the current tab the engine polls the detector about
// once a second; the page shows each polled channel, the environment and the battery, a graph
// per channel, and can have every poll written to a log file ("Запись в лог", written by the
// polling worker). F2 restarts the polling when the engine is idle; after a lost link the page
// polls again by itself every few seconds, so that a detector that comes back is seen again.
class MeasurementDialog final : public Page {
    Q_OBJECT

  public:
    enum : int {
        kChannelList = 1003,
        kEnvironmentList = 1006,
        kGraphs = 1007,
        kWriteLog = 1016,
    };

    explicit MeasurementDialog(Settings& settings, QWidget* parent = nullptr);

    void OnKey(int key) override;

    // How long the page waits after a lost link before it polls again by itself.
    static constexpr int kPollRetryMs = 5000;
    void SetPollRetryInterval(int ms) { retry_.setInterval(ms); }

    MeasurementListCtrl* ChannelList() const { return channels_; }
    MeasurementEnvirListCtrl* EnvironmentList() const { return environment_; }
    MeasurementGraphsWnd* Graphs() const { return graphs_; }

  protected:
    void Activate() override;
    void Deactivate() override;
    void OnNotification(const Notification& notification) override;

  private:
    void RefreshStale();
    // A log line the engine could not write: the box is cleared and the user told, once.
    void ReportLogWriteFailure();
    void RefreshLists();
    void RefreshGraphs();
    void OnWriteLog(bool checked);
    void ShowLogging(bool on);
    void ScheduleRetry();
    void Retry();

    MeasurementListCtrl* const channels_;
    MeasurementEnvirListCtrl* const environment_;
    MeasurementGraphsWnd* const graphs_;
    QCheckBox* const writeLog_;
    // What notifications have made out of date since the page last showed it.
    bool listsStale_ = false;
    bool graphsStale_ = false;
    bool refreshScheduled_ = false;
    QTimer retry_;  // the next poll after a lost link, while the page is current
};

}  // namespace kavrim::ui
