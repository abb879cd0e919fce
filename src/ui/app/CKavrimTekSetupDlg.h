// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTime>
#include <array>

#include "ui/app/TimerDlg.h"
#include "ui/calibration/DevErrorMessageDlg.h"
#include "ui/history/HistoryWindow.h"
#include "ui/kit/NotificationSubscriber.h"
#include "ui/page/Page.h"
#include "ui/page/Settings.h"

class QLabel;
class QPushButton;
class QTabBar;

namespace kavrim::ui {

// The main window: seven tab pages, the function keys forwarded to the current page, the
// connection, passwords, stopwatch and history commands, the main window's own answers to the
// engine (the end of an operation, the port warning) and a line that says what the link is doing.
// It starts at its size in dialog units, or smaller when the screen is smaller, and may be
// resized: the pages take the room.
class CKavrimTekSetupDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int {
        kVersion = 1000,
        kTabs = 1001,
        kConnection = 1002,
        kLinkStatus = 1003,  // beside the version: the link state and the last failure
        kPasswords = 1025,
        kTimer = 1159,
        kHistory = 1190,  // an id of the main window alone: pages and dialogs have none like it
    };
    enum Tab : int {
        kMeasurementsTab,
        kSensorTab,
        kTerminalTab,
        kDeviceTab,
        kCalibrationTab,
        kEventJournalTab,
        kMeJournalTab,
        kTabCount,
    };

    explicit CKavrimTekSetupDlg(Settings& settings, QWidget* parent = nullptr);
    ~CKavrimTekSetupDlg() override;

    // Checks the link settings (the connection dialog when they name no port), hands settings
    // and passwords to the engine and starts polling. False: the user gave no usable link, and
    // the program ends.
    bool Initialise();

    // The page of a tab, built when first asked for (with those before it): the first one with
    // the window, the others one an event-loop turn each once the window has been shown.
    Page* PageAt(int tab);
    int CurrentTab() const { return current_; }
    void SelectTab(int tab);
    TimerDlg* Timer() const { return timer_; }
    // "История" while it is open; null otherwise.
    HistoryWindow* History() const { return history_; }
    // "Ошибки сенсора" while it is open; null otherwise.
    DevErrorMessageDlg* SensorErrors() const { return sensorErrors_; }
    // What the status line says.
    QString LinkStatus() const;

    void accept() override;  // Enter: ignored
    void reject() override;  // "Закрыть", Esc on the main window's controls, closing

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnNotification(const Notification& notification);
    void ShowPortWarning(const Notification& notification);
    void UpdateLinkStatus();
    void KeepLinkStatusWhole();
    void ForwardKey(int key);
    bool EscapeCloses() const;
    void RunConnectionDialog();
    void RunPasswordsDialog();
    void OpenTimer();
    void OpenHistory();
    void OpenSensorErrors();
    void ApplyLinkSettings();
    void CloseSequence();
    void BuildPagesFrom(std::size_t tab);

    Settings& settings_;
    NotificationSubscriber subscriber_;
    QTabBar* tabBar_ = nullptr;
    QLabel* linkStatus_ = nullptr;
    QPushButton* connectionButton_ = nullptr;
    QPushButton* passwordsButton_ = nullptr;
    QPushButton* timerButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    std::array<Page*, kTabCount> pages_{};
    QRect pagePlace_;  // in dialog units
    int current_ = 0;
    bool reportPortProblems_ = true;
    bool closed_ = false;
    bool initialised_ = false;
    // The status line's failures: the link failure last shown and when it was first seen, those
    // of an earlier connection (up to this number), and a port that could not be used.
    std::uint64_t shownFailure_ = 0;
    QTime failureTime_;
    std::uint64_t forgottenFailures_ = 0;
    std::int32_t portFailure_ = 0;
    QTime portFailureTime_;
    QPointer<TimerDlg> timer_;
    QPointer<HistoryWindow> history_;
    QPointer<DevErrorMessageDlg> sensorErrors_;
};

}  // namespace kavrim::ui
