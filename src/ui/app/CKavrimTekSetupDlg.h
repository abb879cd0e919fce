#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

#include "ui/app/Settings.h"
#include "ui/app/TimerDlg.h"
#include "ui/kit/NotificationSubscriber.h"
#include "ui/kit/Page.h"

class QTabBar;

namespace kavrim::ui {

// The main window: seven tab pages, the function keys forwarded to the current page, the
// connection, passwords and stopwatch commands, and the main window's own answers to the
// engine: the end of an operation and the port warning.
class CKavrimTekSetupDlg final : public QDialog {
    Q_OBJECT

  public:
    enum : int {
        kVersion = 1000,
        kTabs = 1001,
        kConnection = 1002,
        kPasswords = 1025,
        kTimer = 1159,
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

    Page* PageAt(int tab) const { return pages_[static_cast<std::size_t>(tab)]; }
    int CurrentTab() const { return current_; }
    void SelectTab(int tab);
    TimerDlg* Timer() const { return timer_; }

    void accept() override;  // Enter: ignored
    void reject() override;  // "Закрыть", Esc on the main window's controls, closing

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnNotification(const Notification& notification);
    void ForwardKey(int key);
    void RunConnectionDialog();
    void RunPasswordsDialog();
    void OpenTimer();
    void ApplyLinkSettings();
    void CloseSequence();

    Settings& settings_;
    NotificationSubscriber subscriber_;
    QTabBar* tabBar_ = nullptr;
    std::array<Page*, kTabCount> pages_{};
    int current_ = 0;
    bool reportPortProblems_ = true;
    bool closed_ = false;
    bool initialised_ = false;
    QPointer<TimerDlg> timer_;
};

}  // namespace kavrim::ui
