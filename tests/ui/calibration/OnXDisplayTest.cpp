// SPDX-License-Identifier: GPL-3.0-or-later
// Every page, the sensor error window and the extras window as an X display draws them, on the
// screen that the test command's Xvfb gives (1366 x 768 at 100 % and at 125 %, 1400 x 1000):
// each text whole, and a screenshot of each. The offscreen platform lays texts out with other
// metrics, so only an X display shows what an engineer's laptop shows.
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include "core/sensorproto/SensorParameters.h"
#include "sim/SimDetector.h"
#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/DevErrorMessageDlg.h"
#include "ui/calibration/MoreloopDlg.h"
#include "ui/graph/GraphWnd.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/SampleHistory.h"
#include "ui/journals/JournalPageBase.h"
#include "ui/measurements/MeasurementDialog.h"
#include "ui/measurements/MeasurementGraphsWnd.h"
#include "ui/measurements/MeasurementListCtrl.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;
using J = JournalPageBase;

class OnXDisplay : public CalibrationPageTest {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
            GTEST_SKIP() << "runs on an X display: the test command runs it under Xvfb";
        }
    }
    // The screen's name in the screenshots' names: its size and scale.
    static QString ScreenName() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize size = screen->size() * screen->devicePixelRatio();
        return QStringLiteral("%1x%2-%3")
            .arg(size.width())
            .arg(size.height())
            .arg(qRound(screen->devicePixelRatio() * 100));
    }
    void ExpectWhole(QWidget& widget, const QString& name) {
        test::Screenshot(widget, QStringLiteral("x-%1-%2").arg(ScreenName(), name));
        EXPECT_EQ(CutOffTexts(widget), std::vector<QString>{}) << name.toStdString();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(
            widget.window()->frameGeometry()))
            << name.toStdString();
    }
    // The page has shown what its first operation brought.
    bool Settled() {
        const std::int32_t link = Engine().LinkState();
        return Engine().State() == kEngineIdle || link == kSeqMeasurements ||
               link == kSeqCalibrationLoop;
    }
};

TEST_F(OnXDisplay, EveryPageAndWindowShowsEveryTextWhole) {
    UseModules({{1, {{"type", "Elchem"}}}, {2, {{"type", "Oksik"}}}});
    StartOn(W::kMeasurementsTab);
    const char* names[] = {"measurements", "sensor",        "terminal",  "device",
                           "calibration",  "event-journal", "me-journal"};
    for (int tab = 0; tab < W::kTabCount; ++tab) {
        Window().SelectTab(tab);
        ASSERT_TRUE(WaitUntil([&] { return Settled(); }, 20'000)) << names[tab];
        if (tab == W::kMeasurementsTab) {
            const MeasurementListCtrl& list = *PageAt<MeasurementDialog>(tab).ChannelList();
            ASSERT_TRUE(WaitUntil([&] {
                for (int row = 0; row < list.RowCount(); ++row) {
                    if (!list.CellText(row, MeasurementListCtrl::kReadingColumn).isEmpty()) {
                        return true;
                    }
                }
                return false;
            }));
            const MeasurementGraphsWnd& graphs = *PageAt<MeasurementDialog>(tab).Graphs();
            ASSERT_TRUE(WaitUntil([&] {
                return graphs.PaneCount() > 0 && graphs.Pane(0)->Model().Points().Size() >= 2;
            }));
        }
        DeliverPosted();
        ExpectWhole(Window(), names[tab]);
        if (tab == W::kEventJournalTab || tab == W::kMeJournalTab) {
            // Wide enough to see the read move: a fifth of the page at least.
            const auto* progress = RequireControl<QProgressBar>(&CurrentPage(), J::kProgress);
            EXPECT_GE(progress->width(), CurrentPage().width() / 5) << names[tab];
        }
    }

    // The calibration page's own windows.
    Window().SelectTab(W::kCalibrationTab);
    WaitForReread();
    if (MoreloopDlg* extras = Page().Extras(MoreloopFamily::kElchem)) {
        ExpectWhole(*extras, "extras");
        // It covers no control of the page.
        EXPECT_EQ(ControlsUnder(extras->frameGeometry(), Page()), std::vector<QString>{});
    } else {
        ADD_FAILURE() << "no extras window";
    }
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        detector.Model().Modules().ModuleOf(1)->SetFault(SensorParameter::DT, 0b101);
    }));
    ASSERT_TRUE(WaitUntil([&] { return Window().SensorErrors() != nullptr; }, 20'000));
    DeliverPosted();
    ExpectWhole(*Window().SensorErrors(), "sensor-errors");
}

// The sensor error window, where there is no room above or beside the main window (a laptop's
// screen), covers no control of the main window: not its tabs, not the page's buttons. It went to
// the screen's top right corner, over the last tabs.
TEST_F(OnXDisplay, TheSensorErrorWindowCoversNoControlOfTheMainWindow) {
    UseModules({{1, {{"type", "Elchem"}, {"faults", {{"DT", 5}}}}}});
    StartOn(W::kCalibrationTab);
    ASSERT_TRUE(WaitUntil([&] { return Window().SensorErrors() != nullptr; }, 20'000));
    DeliverPosted();
    // The whole screen, to see where it went.
    const QString shot =
        QStringLiteral(KAVRIM_TEST_OUTPUT_DIR "/x-%1-sensor-errors-placed.png").arg(ScreenName());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(shot));
    EXPECT_EQ(ControlsUnder(Window().SensorErrors()->frameGeometry(), Window(), /*withTabs=*/true),
              std::vector<QString>{});
}

TEST_F(OnXDisplay, TheHistoryWindowShowsEveryTextWhole) {
    const auto history = UseHistoryFile(Context(), Folder().File("history.sqlite"));
    ASSERT_TRUE(history);
    RecordSampleDetector(*history, "00012345", 400 * kDay);  // overdue
    RecordSampleDetector(*history, "00099999", 340 * kDay);  // due soon
    RecordCalibrationPair(*history, "00012345", Now() - 200 * kDay, 0.10, 0.50, 50);
    RecordCalibrationPair(*history, "00012345", Now() - 20 * kDay, 0.10, 0.60, 50);
    StartOn(W::kMeasurementsTab);
    RequireControl<QPushButton>(&Window(), W::kHistory)->click();
    HistoryWindow* window = Window().History();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(window->ChooseDetector("00012345"));
    for (int tab = 0; tab < window->Tabs().count(); ++tab) {
        window->Tabs().setCurrentIndex(tab);
        DeliverPosted();
        ExpectWhole(*window, QStringLiteral("history-%1").arg(tab));
    }
}

}  // namespace
}  // namespace kavrim::ui::test
