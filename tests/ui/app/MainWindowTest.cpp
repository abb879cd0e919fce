// The main window: start-up, tabs, the function keys, the port warning and the close sequence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include "ui/NotificationRecorder.h"
#include "ui/UiFixture.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/app/PasswordsDlg.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/MessageBoxes.h"

namespace kavrim::ui {
namespace {

using test::NotificationRecorder;
using test::WaitFor;

// Runs `action` on the next modal dialog that opens, from inside its own event loop.
void OnNextModal(std::function<void(QWidget*)> action) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(10);
}

class StartTest : public ::testing::Test {
  protected:
    test::TemporarySettings folder_;
};

TEST_F(StartTest, FirstStartAsksForTheLinkAndCancellingEndsTheProgram) {
    Settings settings(folder_.MakeStore());
    settings.Load();
    CKavrimTekSetupDlg window(settings);
    bool asked = false;
    OnNextModal([&](QWidget* modal) {
        asked = qobject_cast<ConnectionDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(window.Initialise());
    EXPECT_TRUE(asked);
    EXPECT_EQ(settings.GetEngine().State(), kEngineLinkClosed);
}

TEST_F(StartTest, ATcpLinkWithoutPortIsNotUsable) {
    Settings settings(folder_.MakeStore());
    settings.link.type = LinkSettings::kTcp;
    settings.link.ipv4 = 0x7F000001;
    settings.link.tcpPort = 0;
    CKavrimTekSetupDlg window(settings);
    bool asked = false;
    OnNextModal([&](QWidget* modal) {
        asked = true;
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(window.Initialise());
    EXPECT_TRUE(asked);
}

TEST_F(StartTest, ALinkChosenAtFirstStartIsStoredAndPollingStarts) {
    test::SimOnLoopback sim;
    {
        Settings settings(folder_.MakeStore());
        settings.Load();
        CKavrimTekSetupDlg window(settings);
        OnNextModal([&](QWidget* modal) {
            Control<QAbstractButton>(modal, ConnectionDialog::kWiFi)->click();
            Control<QLineEdit>(modal, ConnectionDialog::kIpAddress)->setText("127.0.0.1");
            Control<QLineEdit>(modal, ConnectionDialog::kTcpPort)
                ->setText(QString::number(sim.Port()));
            Control<QPushButton>(modal, 1)->click();
        });
        ASSERT_TRUE(window.Initialise());
        EXPECT_EQ(settings.GetEngine().State(), kEngineMeasurements);
        EXPECT_EQ(settings.GetEngine().LinkState(), kSeqMeasurements);
    }
    Settings again(folder_.MakeStore());
    again.Load();
    EXPECT_EQ(again.link.type, LinkSettings::kTcp);
    EXPECT_EQ(again.link.tcpPort, sim.Port());
}

// A main window started against the stand-in detector.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_ = std::make_unique<Settings>(folder_.MakeStore());
        settings_->link = sim_.Link();
        window_ = std::make_unique<CKavrimTekSetupDlg>(*settings_);
        recorder_ = std::make_unique<NotificationRecorder>(
            settings_->Poster(), Engine(),
            std::initializer_list<std::uint32_t>{kEngineStateChanged});
        ASSERT_TRUE(window_->Initialise());
        window_->show();
        Settle();
        SetMessageSink([this](MessageKind, const QString& text) { messages_.push_back(text); });
    }
    void TearDown() override {
        SetMessageSink(nullptr);
        window_.reset();
        recorder_.reset();
        settings_.reset();
    }

    kavrim::Engine& Engine() { return settings_->GetEngine(); }
    // Lets every notification posted so far arrive, then forgets them.
    void Settle() {
        QTest::qWait(50);
        recorder_->Clear();
    }
    void Key(QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }

    test::TemporarySettings folder_;
    test::SimOnLoopback sim_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<CKavrimTekSetupDlg> window_;
    std::unique_ptr<NotificationRecorder> recorder_;
    std::vector<QString> messages_;
};

TEST_F(MainWindowTest, SevenTabsInOrderAndTheFirstPollsFromTheStart) {
    auto* tabs = Control<QTabBar>(window_.get(), CKavrimTekSetupDlg::kTabs);
    ASSERT_NE(tabs, nullptr);
    const QStringList captions = {"Измерения",         "Параметры сенсора",  "Терминал",
                                  "Параметры прибора", "Калибровка сенсора", "Журнал событий",
                                  "Журнал измерений"};
    ASSERT_EQ(tabs->count(), captions.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(window_->PageAt(i)->isEnabled(), i == 0) << i;
    }
    EXPECT_EQ(Control<QWidget>(window_.get(), CKavrimTekSetupDlg::kVersion)->property("text"),
              "версия 1.00");
    // The application icon, big and small.
    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(48, 48)));
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
}

TEST_F(MainWindowTest, SwitchingTabsStopsTheOldPageAndSelectingTheCurrentOneChangesNothing) {
    window_->SelectTab(CKavrimTekSetupDlg::kMeasurementsTab);
    QTest::qWait(50);
    EXPECT_TRUE(recorder_->Seen().empty());
    EXPECT_EQ(Engine().State(), kEngineMeasurements);

    window_->SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_FALSE(window_->PageAt(0)->isEnabled());
    EXPECT_TRUE(window_->PageAt(CKavrimTekSetupDlg::kTerminalTab)->isEnabled());
}

TEST_F(MainWindowTest, F2OnTheTerminalTabDoesNothing) {
    window_->SelectTab(CKavrimTekSetupDlg::kTerminalTab);
    Settle();
    Key(window_->PageAt(CKavrimTekSetupDlg::kTerminalTab), Qt::Key_F2);
    QTest::qWait(50);
    EXPECT_TRUE(recorder_->Seen().empty());
    EXPECT_EQ(Engine().State(), kEngineIdle);
}

TEST_F(MainWindowTest, F2OnTheMeasurementsTabRestartsPollingWhenIdle) {
    Engine().StopOperation();
    Key(window_->PageAt(0), Qt::Key_F2);
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
}

TEST_F(MainWindowTest, EscOnAJournalTabAbortsItsRead) {
    // Paced as a real link, the read lasts long enough to be aborted.
    settings_->link.fastExchange = false;
    settings_->CopyLinkToEngine();
    window_->SelectTab(CKavrimTekSetupDlg::kEventJournalTab);
    ASSERT_EQ(Engine().State(), kEngineReadEventJournal);
    ASSERT_TRUE(WaitFor([&] { return Engine().LinkState() == kSeqReadEventJournal; }));
    Settle();
    // The user is working in the page: Esc is the page's abort, not the window's close.
    QWidget* list = Control<QWidget>(window_->PageAt(CKavrimTekSetupDlg::kEventJournalTab), 1003);
    list->setFocus();
    Key(list, Qt::Key_Escape);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_TRUE(WaitFor([&] { return recorder_->SawState(kEngineReadEventJournal, kEngineIdle); }));
    EXPECT_TRUE(window_->isVisible());  // Esc inside a page does not close the window
}

TEST_F(MainWindowTest, F2InsideAModalDialogStillReachesTheCurrentPage) {
    window_->SelectTab(CKavrimTekSetupDlg::kDeviceTab);
    Settle();
    OnNextModal([](QWidget* modal) {
        QTest::keyClick(Control<QLineEdit>(modal, PasswordsDlg::kDevice), Qt::Key_F2);
        QTimer::singleShot(100, modal, [modal] { static_cast<QDialog*>(modal)->reject(); });
    });
    Control<QPushButton>(window_.get(), CKavrimTekSetupDlg::kPasswords)->click();
    EXPECT_TRUE(
        WaitFor([&] { return recorder_->SawState(kEngineIdle, kEngineReadDeviceParameters); }));
}

TEST_F(MainWindowTest, ThePortWarningIsShownOnceUntilTheConnectionDialogRuns) {
    // A sensor read that ended (2 -> 1) on a link whose port cannot be opened.
    settings_->link = LinkSettings{LinkSettings::kSerial, 0, "/dev/kavrim-none", 0, 0, false};
    settings_->CopyLinkToEngine();
    Engine().StartMeasurements();
    ASSERT_EQ(Engine().LinkState(), kLinkOpenFailed);
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    QTest::qWait(50);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0],
              "Нет доступа к порту обмена.\nПорт не найден или занят другим приложением.\n"
              "Опрос прибора невозможен.");

    OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    Control<QPushButton>(window_.get(), CKavrimTekSetupDlg::kConnection)->click();
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    QTest::qWait(50);
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(MainWindowTest, TheStopwatchOpensOnce) {
    auto* button = Control<QPushButton>(window_.get(), CKavrimTekSetupDlg::kTimer);
    button->click();
    TimerDlg* first = window_->Timer();
    ASSERT_NE(first, nullptr);
    button->click();
    EXPECT_EQ(window_->Timer(), first);
}

TEST_F(MainWindowTest, ClosingStopsTheWorkerAndClosesTheLink) {
    Control<QPushButton>(window_.get(), 2)->click();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(Engine().State(), kEngineLinkClosed);
    EXPECT_EQ(Engine().LinkState(), kLinkClosed);
    EXPECT_TRUE(
        WaitFor([&] { return recorder_->SawState(kEngineMeasurements, kEngineLinkClosed); }));
}

}  // namespace
}  // namespace kavrim::ui
