// SPDX-License-Identifier: GPL-3.0-or-later
// The history window with the window program's own recordings against the stand-in detector:
// a device read lists the detector, a calibration on the calibration page shows both sides,
// the archived journal keeps the records after a clear, and the window follows while open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "sim/SimDetector.h"
#include "ui/calibration/CalibrationPageFixture.h"
#include "ui/calibration/panel/LivePanel.h"
#include "ui/history/ArchivedJournalTab.h"
#include "ui/history/CalibrationsTab.h"
#include "ui/history/DetectorCardTab.h"
#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryWindow.h"
#include "ui/journals/ClearJournalsDlg.h"
#include "ui/journals/JournalPageBase.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

class HistoryWindowRecordingTest : public CalibrationPageTest {
  protected:
    // A device read on the device tab: the detector known to the recorder.
    std::string ReadTheDevice() {
        StartOn(W::kDeviceTab);
        EXPECT_TRUE(WaitForIdle());
        return Engine().CopyDeviceState().serialNumber;
    }
    HistoryWindow& OpenHistory() {
        RequireControl<QPushButton>(&Window(), W::kHistory)->click();
        HistoryWindow* window = Window().History();
        EXPECT_NE(window, nullptr);
        return *window;
    }
};

TEST_F(HistoryWindowRecordingTest, ADeviceReadListsTheDetectorAndTheWindowChoosesIt) {
    const std::string serial = ReadTheDevice();
    ASSERT_FALSE(serial.empty());
    HistoryWindow& window = OpenHistory();
    ASSERT_TRUE(WaitUntil([&] { return window.Detectors().RowCount() == 1; }));
    EXPECT_EQ(window.Detectors().CellText(0, 0).toStdString(), serial);
    EXPECT_EQ(window.Chosen(), serial);  // the detector on the link
    EXPECT_EQ(window.Card().Grid().CellText(0, 1).toStdString(), serial);
    // The parameter snapshot of the read is in the card.
    bool snapshot = false;
    for (int row = 0; row < window.Card().Grid().RowCount(); ++row) {
        snapshot =
            snapshot || window.Card().Grid().CellText(row, 0).startsWith("Параметры, считанные");
    }
    EXPECT_TRUE(snapshot);
}

TEST_F(HistoryWindowRecordingTest, ACalibrationOnTheCalibrationPageShowsBothSides) {
    const std::string serial = ReadTheDevice();
    Window().SelectTab(W::kCalibrationTab);
    WaitForReread();
    ASSERT_TRUE(WaitForPoints(1));
    QWidget* panel = Page().CalibrationPanelAt(0);
    RequireControl<QLineEdit>(panel, 1043)->setText("0.5");
    ClickIn(panel, 1045);
    ASSERT_TRUE(WaitUntil([&] { return Engine().State() == kEngineCalibrationLoop; }));

    HistoryWindow& window = OpenHistory();
    window.Tabs().setCurrentIndex(HistoryWindow::kCalibrationsTab);
    HistoryList& calibrations = window.Calibrations().Grid();
    // The as-left concentration comes with the loop's first reading after the command.
    ASSERT_TRUE(WaitUntil(
        [&] {
            return calibrations.RowCount() == 1 && !calibrations.CellText(0, 6).isEmpty() &&
                   !calibrations.CellText(0, 6).startsWith("—");
        },
        20'000))
        << (calibrations.RowCount() ? calibrations.CellText(0, 6).toStdString() : "");
    EXPECT_EQ(calibrations.CellText(0, 3), "C1");
    EXPECT_EQ(calibrations.CellText(0, 4), "0.500");
    EXPECT_FALSE(calibrations.CellText(0, 5).isEmpty());  // as found
    EXPECT_EQ(calibrations.CellText(0, 7), "выполнена");
    EXPECT_EQ(window.Chosen(), serial);
    test::Screenshot(window, "history-after-calibration");
}

TEST_F(HistoryWindowRecordingTest, TheArchiveKeepsTheJournalAfterAClearAndTheWindowFollows) {
    ReadTheDevice();
    HistoryWindow& window = OpenHistory();
    window.Tabs().setCurrentIndex(HistoryWindow::kEventsTab);
    ASSERT_TRUE(WaitUntil([&] { return window.Detectors().RowCount() == 1; }));
    EXPECT_EQ(window.Events().Rows(), 0);

    // The event journal page reads the journal while the history window is open.
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_TRUE(WaitForIdle());
    std::uint32_t held = 0;
    ASSERT_TRUE(Sim().WithDetector(
        [&](sim::SimDetector& detector) { held = detector.Model().EventJournal().Count(); }));
    ASSERT_GT(held, 0u);
    ASSERT_TRUE(WaitUntil([&] { return window.Events().Rows() == static_cast<int>(held); }));

    // Cleared from the journal page's clear dialog: the archive keeps every record.
    Ask().AnswerModal([](QDialog& dialog) {
        RequireControl<QCheckBox>(&dialog, ClearJournalsDlg::kEventJournal)->setChecked(true);
        RequireControl<QPushButton>(&dialog, 1)->click();
    });
    Click(JournalPageBase::kClear);
    std::uint32_t left = 1;
    EXPECT_TRUE(WaitUntil([&] {
        EXPECT_TRUE(Sim().WithDetector(
            [&](sim::SimDetector& detector) { left = detector.Model().EventJournal().Count(); }));
        return left == 0 && Engine().State() == kEngineIdle;
    }));
    DeliverPosted();
    window.Refresh();
    EXPECT_EQ(window.Events().Rows(), static_cast<int>(held));
    test::Screenshot(window, "history-archive-after-clear");
}

}  // namespace
}  // namespace kavrim::ui::test
