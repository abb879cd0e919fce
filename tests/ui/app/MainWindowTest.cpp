// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: start-up, tabs, the function keys, Esc, the port warning, the status line and
// the close sequence.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <vector>

#include "core/settings/ConnectionSettings.h"
#include "ui/NotificationRecorder.h"
#include "ui/PageTest.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/app/PasswordsDlg.h"
#include "ui/kit/ControlTable.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui {
namespace {

using test::DeliverPosted;
using test::NotificationRecorder;
using test::WaitUntil;
using W = CKavrimTekSetupDlg;

class StartTest : public test::PageTest {};

TEST_F(StartTest, FirstStartAsksForTheLinkAndCancellingEndsTheProgram) {
    CKavrimTekSetupDlg& window = MakeWindow();
    EXPECT_FALSE(window.Initialise());
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].dialogTitle, "Настройка соединения");
    EXPECT_EQ(Engine().State(), kEngineLinkClosed);
}

TEST_F(StartTest, ATcpLinkWithoutPortIsNotUsable) {
    UseTheDetector();
    Context().link.tcpPort = 0;
    EXPECT_FALSE(MakeWindow().Initialise());
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].kind, test::ScriptedInteraction::CallKind::kModal);
}

TEST_F(StartTest, ALinkChosenAtFirstStartIsStoredAndPollingStarts) {
    Ask().AnswerModal([&](QDialog& dialog) {
        Control<QAbstractButton>(&dialog, ConnectionDialog::kWiFi)->click();
        Control<QLineEdit>(&dialog, ConnectionDialog::kIpAddress)->setText("127.0.0.1");
        Control<QLineEdit>(&dialog, ConnectionDialog::kTcpPort)
            ->setText(QString::number(Sim().TcpPort()));
        Control<QPushButton>(&dialog, 1)->click();
    });
    ASSERT_TRUE(MakeWindow().Initialise());
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
    EXPECT_EQ(Engine().LinkState(), kSeqMeasurements);

    const LinkSettings stored = ReadConnectionSettings(*StoredSettings());
    EXPECT_EQ(stored.type, LinkSettings::kTcp);
    EXPECT_EQ(stored.tcpPort, Sim().TcpPort());
}

// A main window started against the stand-in detector, on the measurements tab.
// The pages out of sight are built after the window has been shown, each on a turn of the event
// loop, and the keyboard goes through them in the order of the tabs as if built with the window.
TEST_F(StartTest, PagesOutOfSightComeAfterTheWindowIsShownInTheKeyboardsOrder) {
    UseTheDetector();
    CKavrimTekSetupDlg& window = MakeWindow();
    // One asked for before the others: it still takes its place in the keyboard's order.
    ASSERT_NE(window.PageAt(W::kEventJournalTab), nullptr);
    ASSERT_TRUE(window.Initialise());
    window.show();
    std::vector<Page*> pages;
    ASSERT_TRUE(WaitUntil([&] {
        pages.clear();
        for (QObject* child : window.children()) {
            if (auto* page = qobject_cast<Page*>(child)) {
                pages.push_back(page);
            }
        }
        return pages.size() == static_cast<std::size_t>(W::kTabCount);
    }));
    std::vector<Page*> order;
    for (QWidget* at = window.nextInFocusChain(); at != &window; at = at->nextInFocusChain()) {
        if (auto* page = qobject_cast<Page*>(at);
            page != nullptr && at->parentWidget() == &window) {
            order.push_back(page);
        }
    }
    std::vector<Page*> tabs;
    for (int tab = 0; tab < W::kTabCount; ++tab) {
        tabs.push_back(window.PageAt(tab));
    }
    EXPECT_EQ(order, tabs);
}

class MainWindowTest : public test::PageTest {
  protected:
    void SetUp() override {
        StartOn(W::kMeasurementsTab);
        recorder_ = std::make_unique<NotificationRecorder>(
            Context().Poster(), Engine(),
            std::initializer_list<std::uint32_t>{kEngineStateChanged});
    }
    void TearDown() override { recorder_.reset(); }

    // Lets every notification posted so far arrive, then forgets them.
    void Settle() {
        DeliverPosted();
        recorder_->Clear();
    }
    void KeyOn(QWidget* target, Qt::Key key) {
        QTest::keyClick(target, key);
        DeliverPosted();
    }

    std::unique_ptr<NotificationRecorder> recorder_;
};

TEST_F(MainWindowTest, SevenTabsInOrderAndTheFirstPollsFromTheStart) {
    auto* tabs = Control<QTabBar>(&Window(), W::kTabs);
    ASSERT_NE(tabs, nullptr);
    const QStringList captions = {"Измерения",         "Параметры сенсора",  "Терминал",
                                  "Параметры прибора", "Калибровка сенсора", "Журнал событий",
                                  "Журнал измерений"};
    ASSERT_EQ(tabs->count(), captions.size());
    for (int i = 0; i < tabs->count(); ++i) {
        EXPECT_EQ(tabs->tabText(i), captions[i]);
        EXPECT_EQ(Window().PageAt(i)->isEnabled(), i == 0) << i;
    }
    EXPECT_EQ(Control<QLabel>(&Window(), W::kVersion)->text(), "версия 1.00");
    // The application icon, big and small.
    const QList<QSize> iconSizes = Window().windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(48, 48)));
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
}

TEST_F(MainWindowTest, SwitchingTabsStopsTheOldPageAndSelectingTheCurrentOneChangesNothing) {
    Settle();
    Window().SelectTab(W::kMeasurementsTab);
    DeliverPosted();
    EXPECT_TRUE(recorder_->Seen().empty());
    EXPECT_EQ(Engine().State(), kEngineMeasurements);

    Window().SelectTab(W::kTerminalTab);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_FALSE(Window().PageAt(0)->isEnabled());
    EXPECT_TRUE(Window().PageAt(W::kTerminalTab)->isEnabled());
}

TEST_F(MainWindowTest, F2OnTheTerminalTabDoesNothing) {
    Window().SelectTab(W::kTerminalTab);
    Settle();
    KeyOn(Window().PageAt(W::kTerminalTab), Qt::Key_F2);
    EXPECT_TRUE(recorder_->Seen().empty());
    EXPECT_EQ(Engine().State(), kEngineIdle);
}

TEST_F(MainWindowTest, F2OnTheMeasurementsTabRestartsPollingWhenIdle) {
    Engine().StopOperation();
    KeyOn(Window().PageAt(0), Qt::Key_F2);
    EXPECT_EQ(Engine().State(), kEngineMeasurements);
}

TEST_F(MainWindowTest, EscOnAJournalTabAbortsItsRead) {
    // Paced as a real link, the read lasts long enough to be aborted.
    Context().link.fastExchange = false;
    Context().CopyLinkToEngine();
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_EQ(Engine().State(), kEngineReadEventJournal);
    ASSERT_TRUE(WaitUntil([&] { return Engine().LinkState() == kSeqReadEventJournal; }));
    Settle();
    // The user is working in the page: Esc is the page's abort, not the window's close.
    QWidget* list = Control<QWidget>(Window().PageAt(W::kEventJournalTab), 1003);
    list->setFocus();
    KeyOn(list, Qt::Key_Escape);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    EXPECT_TRUE(
        WaitUntil([&] { return recorder_->SawState(kEngineReadEventJournal, kEngineIdle); }));
    EXPECT_TRUE(Window().isVisible());  // Esc inside a page does not close the window
}

// Esc on the main window's own buttons: the measurements tab ignores it whatever has the focus,
// and no tab closes the program while an operation runs; on another tab with the engine idle it
// closes, as "Закрыть" does.
TEST_F(MainWindowTest, EscClosesOnlyOffTheMeasurementsTabAndWhileNothingRuns) {
    QPushButton* timer = Control<QPushButton>(&Window(), W::kTimer);
    timer->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return timer->hasFocus(); }));
    KeyOn(timer, Qt::Key_Escape);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Engine().State(), kEngineMeasurements);

    // The terminal page has nothing that takes the focus; a read runs on the device tab.
    Window().SelectTab(W::kDeviceTab);
    ASSERT_EQ(Engine().State(), kEngineReadDeviceParameters);
    timer->setFocus();
    KeyOn(timer, Qt::Key_Escape);
    EXPECT_TRUE(Window().isVisible());
    ASSERT_TRUE(WaitForIdle());

    Window().SelectTab(W::kTerminalTab);
    timer->setFocus();
    KeyOn(timer, Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Engine().State(), kEngineLinkClosed);
}

TEST_F(MainWindowTest, F2InsideAModalDialogStillReachesTheCurrentPage) {
    Window().SelectTab(W::kDeviceTab);
    ASSERT_TRUE(WaitForIdle());
    Settle();
    Ask().AnswerModal([](QDialog& dialog) {
        QTest::keyClick(Control<QLineEdit>(&dialog, PasswordsDlg::kDevice), Qt::Key_F2);
    });
    Control<QPushButton>(&Window(), W::kPasswords)->click();
    EXPECT_TRUE(
        WaitUntil([&] { return recorder_->SawState(kEngineIdle, kEngineReadDeviceParameters); }));
}

TEST_F(MainWindowTest, ThePortWarningIsShownOnceUntilTheConnectionDialogRuns) {
    // A sensor read that ended (2 -> 1) on a link whose port cannot be opened.
    Context().link = LinkSettings{LinkSettings::kSerial, 0, "/dev/kavrim-none", 0, 0, false, {}};
    Context().CopyLinkToEngine();
    Engine().StartMeasurements();
    ASSERT_EQ(Engine().LinkState(), kLinkOpenFailed);
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    DeliverPosted();
    ASSERT_EQ(Ask().Messages().size(), 1u);
    EXPECT_EQ(Ask().Messages()[0],
              "Нет доступа к порту обмена.\nПорт не найден или занят другим приложением.\n"
              "Опрос прибора невозможен.");
    EXPECT_EQ(Ask().Calls()[0].box.caption, "Внимание!");
    EXPECT_EQ(Ask().Calls()[0].box.icon, MessageIcon::kWarning);

    Control<QPushButton>(&Window(), W::kConnection)->click();  // closed without a change
    Engine().Post(kEngineStateChanged, kEngineReadSensorParameters, kEngineIdle);
    DeliverPosted();
    EXPECT_EQ(Ask().Messages().size(), 2u);
}

// The status line says what the link does now: a lost detector with the time it was first seen
// and when polling tries again, nothing of it once the detector answers again, no "reading" after
// a read was stopped by a tab switch, and nothing of the old link after a change of connection.
TEST_F(MainWindowTest, TheStatusLineTellsTheLinkAsItIsNow) {
    ASSERT_TRUE(WaitUntil([&] { return Window().LinkStatus() == "Производится чтение..."; }));

    Sim().Stop();  // the detector stops answering
    ASSERT_TRUE(WaitUntil([&] {
        return Window().LinkStatus().contains(
            "Ошибка обмена! Прибор не подключен или не отвечает.");
    }));
    EXPECT_TRUE(Window().LinkStatus().contains(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d ")))
        << Window().LinkStatus().toStdString();
    EXPECT_TRUE(Window().LinkStatus().endsWith("Повтор опроса через 5 с"))
        << Window().LinkStatus().toStdString();
    Screenshot("main-window-link-failure");

    // Back: the first answer ends the failure.
    RestartSim();
    ForwardedKey(ForwardedKeyEvent::kF2);
    EXPECT_TRUE(WaitUntil([&] { return Window().LinkStatus() == "Производится чтение..."; }))
        << Window().LinkStatus().toStdString();

    // A journal read stopped by leaving its tab: nothing runs, nothing is read.
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_EQ(Engine().State(), kEngineReadEventJournal);
    Window().SelectTab(W::kTerminalTab);
    DeliverPosted();
    EXPECT_EQ(Window().LinkStatus(), "");

    // A failure, then another connection: it starts clean.
    Window().SelectTab(W::kMeasurementsTab);
    Sim().Stop();
    ASSERT_TRUE(WaitUntil([&] { return Window().LinkStatus().contains("Ошибка обмена!"); }));
    Ask().AnswerModal([](QDialog& dialog) {
        Control<QAbstractButton>(&dialog, ConnectionDialog::kFastExchange)->click();
        Control<QPushButton>(&dialog, 1)->click();
    });
    Control<QPushButton>(&Window(), W::kConnection)->click();
    DeliverPosted();
    EXPECT_FALSE(Window().LinkStatus().contains("Ошибка обмена!"))
        << Window().LinkStatus().toStdString();

    // Settings that name no port: polling is refused.
    Context().link = LinkSettings{LinkSettings::kSerial, 0, "", 0, 0, false, {}};
    Context().CopyLinkToEngine();
    Engine().StopOperation();
    Engine().CloseLink();
    Engine().StartMeasurements();
    DeliverPosted();
    EXPECT_TRUE(Window().LinkStatus().contains("В настройках приложения не задан порт обмена!"))
        << Window().LinkStatus().toStdString();
}

TEST_F(MainWindowTest, TheStopwatchOpensOnce) {
    auto* button = Control<QPushButton>(&Window(), W::kTimer);
    button->click();
    TimerDlg* first = Window().Timer();
    ASSERT_NE(first, nullptr);
    button->click();
    EXPECT_EQ(Window().Timer(), first);
}

TEST_F(MainWindowTest, ClosingStopsTheWorkerAndClosesTheLink) {
    Control<QPushButton>(&Window(), 2)->click();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(Engine().State(), kEngineLinkClosed);
    EXPECT_EQ(Engine().LinkState(), kLinkClosed);
    EXPECT_TRUE(
        WaitUntil([&] { return recorder_->SawState(kEngineMeasurements, kEngineLinkClosed); }));
}

}  // namespace
}  // namespace kavrim::ui
