// SPDX-License-Identifier: GPL-3.0-or-later
// The history window on the fixture: the detectors the history holds, the chosen one's card,
// its calibrations with the certificate, the archived journals, the sensitivity graph, and the
// window following recordings made while it is open.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

#include "core/history/ServiceHistory.h"
#include "ui/PageTest.h"
#include "ui/graph/GraphWnd.h"
#include "ui/history/ArchivedJournalTab.h"
#include "ui/history/CalibrationsTab.h"
#include "ui/history/CertificateDocument.h"
#include "ui/history/CertificatePdf.h"
#include "ui/history/DetectorCardTab.h"
#include "ui/history/HistoryGrid.h"
#include "ui/history/HistoryWatch.h"
#include "ui/history/HistoryWindow.h"
#include "ui/history/SampleHistory.h"
#include "ui/history/SensitivityTab.h"
#include "ui/history/SensorsTab.h"
#include "ui/journals/ExportedLines.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui {
namespace {

using test::WaitUntil;

using test::kDay;
using test::Now;

// Gives each test a history file of its own in the fixture's folder. Tests record through store_,
// the way a detector's history would come in, and look at the result in a window made by Open().
// Recording may come before or after opening: before, the window has to load what is there; after,
// it has to notice the change.
class HistoryWindowTest : public test::PageTest {
  protected:
    HistoryWindowTest()
        : store_(test::UseHistoryFile(Context(), Folder().File("history.sqlite"))) {}

    // Takes an age, not a moment: 400 * kDay means verified 400 days ago. CalibratePair() below
    // takes the moment itself, as in Now() - 20 * kDay.
    void Detector(const std::string& serial, HistoryTime verifiedAgo) {
        test::RecordSampleDetector(*store_, serial, verifiedAgo);
    }
    void CalibratePair(const std::string& serial, HistoryTime time, double v1, double v2,
                       double c2) {
        test::RecordCalibrationPair(*store_, serial, time, v1, v2, c2);
    }

    // Shows the window and waits until it is on screen. The check is not a fatal one, because a
    // fatal assertion cannot be used in a function that returns a value. A second call replaces
    // the first window.
    HistoryWindow& Open() {
        history_ = std::make_unique<HistoryWindow>(Context());
        history_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(history_.get()));
        return *history_;
    }

    // Declared before history_, so the window is destroyed first and the store outlives it.
    std::unique_ptr<ServiceHistory> store_;
    std::unique_ptr<HistoryWindow> history_;
};

TEST_F(HistoryWindowTest, ListsTheDetectorsAndShowsTheChosenOnesCard) {
    Detector("00012345", 400 * kDay);  // verified over a year ago: overdue
    Detector("00099999", 10 * kDay);
    // The two pairs differ only in V2. The sensitivity is C2 / (V2 - V1), so the first gives 50 /
    // (0.50 - 0.10) = 125 and the second 50 / (0.60 - 0.10) = 100.
    CalibratePair("00012345", Now() - 200 * kDay, 0.10, 0.50, 50);
    CalibratePair("00012345", Now() - 20 * kDay, 0.10, 0.60, 50);
    ArchivedEvent event;
    event.position = 0;
    event.record = {static_cast<std::uint32_t>(Now() - kDay), 1, 0, 0};
    ASSERT_TRUE(store_->ArchiveEvents("00012345", std::span(&event, 1), std::nullopt, Now()));

    HistoryWindow& window = Open();
    ASSERT_EQ(window.Detectors().RowCount(), 2);
    EXPECT_EQ(window.Detectors().CellText(0, 0), "00012345");
    EXPECT_TRUE(window.Detectors().CellText(0, 4).endsWith(QStringLiteral("(просрочена)")));
    // An overdue detector's row has a background of its own. For the other row the model returns
    // an invalid value, which leaves the default colour.
    EXPECT_TRUE(window.Detectors().Model().index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(window.Detectors().Model().index(1, 0).data(Qt::BackgroundRole).isValid());

    // The filter hides what does not match.
    RequireControl<QLineEdit>(&window, HistoryWindow::kFilter)->setText(QStringLiteral("999"));
    ASSERT_EQ(window.Detectors().RowCount(), 1);
    EXPECT_EQ(window.Detectors().CellText(0, 0), "00099999");
    ASSERT_TRUE(window.ChooseDetector("00012345"));  // clears the filter that hid it
    EXPECT_EQ(window.Detectors().RowCount(), 2);
    EXPECT_EQ(window.Chosen(), "00012345");

    GridList& card = window.Card().Grid();
    ASSERT_GT(card.RowCount(), 10);
    EXPECT_EQ(card.CellText(0, 1), "00012345");
    EXPECT_EQ(card.CellText(1, 1), "70B3D57ED0001234");
    // Looked for in all rows, so the test does not depend on where in the card the port stands.
    bool portShown = false;
    for (int row = 0; row < card.RowCount(); ++row) {
        portShown = portShown || card.CellText(row, 1) == "1502";
    }
    EXPECT_TRUE(portShown);
    ASSERT_EQ(window.Sensors().Grid().RowCount(), 1);
    EXPECT_EQ(window.Sensors().Grid().CellText(0, 2), "S-22");

    GridList& calibrations = window.Calibrations().Grid();
    // Two pairs of one C1 and one C2 each make four rows. Row 0 is the C2 of the later pair, hence
    // V2=0.600 below.
    ASSERT_EQ(calibrations.RowCount(), 4);
    EXPECT_EQ(calibrations.CellText(0, 3), "C2");  // newest first
    EXPECT_EQ(calibrations.CellText(0, 5), "47.0");
    EXPECT_EQ(calibrations.CellText(0, 6), "50.0; V2=0.600 C2=50.000");
    EXPECT_EQ(calibrations.CellText(0, 7), "выполнена");

    EXPECT_EQ(window.Events().Rows(), 1);
    EXPECT_EQ(window.Measurements().Rows(), 0);
    // Exported as the event journal page exports.
    const std::string exported = Folder().File("archived.csv");
    // The answer is set before the click, because the save question is asked and answered while
    // the click is being handled.
    Ask().AnswerSaveFile(QString::fromStdString(exported));
    RequireControl<QPushButton>(&window.Events(), ArchivedJournalTab::kSave)->click();
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].file.defaultName, "evjournal.csv");
    const QStringList lines = test::ExportedLines(exported);
    // The header and the one archived event.
    ASSERT_EQ(lines.size(), 2) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], "Дата/время;Событие");
    // The exported line must hold the very texts that the tab shows, joined by the separator.
    EXPECT_EQ(lines[1], window.Events().CellText(0, 0) + ';' + window.Events().CellText(0, 1));

    // One point per calibration at which the sensitivity is known: after the first C2 (125),
    // the second C1 (the first C2's values carried over, 125) and the second C2 (100).
    ASSERT_EQ(window.Sensitivity().Shown(), 0);
    // Four calibrations give three points, because at the first C1 there is no C2 yet to calculate
    // with.
    EXPECT_EQ(window.Sensitivity().Graph().Model().Points().Size(), 3u);
    EXPECT_EQ(window.Sensitivity().Grid().CellText(0, 2), "3");
    // The change from the first point to the last: 100 - 125 = -25, and -25 / 125 = -20 %.
    EXPECT_EQ(window.Sensitivity().Grid().CellText(0, 4).toStdString(), "-25.0 (-20.0 %)");

    for (int tab = 0; tab < window.Tabs().count(); ++tab) {
        // Each tab is brought to the front before its texts are measured. A text cut off adds a
        // failure without ending the loop, so one run reports all tabs.
        window.Tabs().setCurrentIndex(tab);
        test::Screenshot(window, QStringLiteral("history-window-tab-%1").arg(tab));
        for (const QString& cut : test::CutOffTexts(window)) {
            ADD_FAILURE() << "tab " << tab << ": " << cut.toStdString();
        }
    }
}

TEST_F(HistoryWindowTest, FollowsRecordingsWhileOpen) {
    HistoryWindow& window = Open();
    EXPECT_EQ(window.Detectors().RowCount(), 0);
    Detector("00012345", 10 * kDay);
    // The window learns of a recording through the event loop, not within the recording call, so
    // the test has to wait for the row.
    ASSERT_TRUE(WaitUntil([&] { return window.Detectors().RowCount() == 1; }));
    ASSERT_TRUE(window.ChooseDetector("00012345"));
    EXPECT_EQ(window.Calibrations().Grid().RowCount(), 0);
    CalibratePair("00012345", Now() - 60, 0.1, 0.5, 50);
    ASSERT_TRUE(WaitUntil([&] { return window.Calibrations().Grid().RowCount() == 2; }));
    EXPECT_EQ(window.Chosen(), "00012345");  // the choice stays
    // The pair's C1 alone gives no sensitivity; its C2 gives the single point. No further wait is
    // needed, as the graph is up to date once the calibrations are.
    EXPECT_EQ(window.Sensitivity().Graph().Model().Points().Size(), 1u);
}

TEST_F(HistoryWindowTest, SavesAndPrintsTheCertificateOfTheChosenDay) {
    Detector("00012345", 10 * kDay);
    CalibratePair("00012345", Now() - 3 * kDay, 0.1, 0.5, 50);
    // The two pairs lie almost three days apart, so they fall on different days whatever the time
    // at which the test runs.
    CalibratePair("00012345", Now() - 3600, 0.1, 0.6, 50);
    HistoryWindow& window = Open();
    ASSERT_TRUE(window.ChooseDetector("00012345"));
    window.Tabs().setCurrentIndex(HistoryWindow::kCalibrationsTab);
    const QString file = Folder().File("certificate.pdf").c_str();
    Ask().AnswerSaveFile(file);
    RequireControl<QPushButton>(&window.Calibrations(), CalibrationsTab::kCertificate)->click();
    ASSERT_EQ(Ask().Calls().size(), 1u);
    const QString offered = Ask().Calls()[0].file.defaultName;
    // Only the serial and the suffix are compared; the day between them depends on when the test
    // runs.
    EXPECT_TRUE(offered.startsWith(QStringLiteral("certificate-00012345-")))
        << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".pdf")));
    ASSERT_TRUE(QFile::exists(file));

    // The print dialog, answered with a printer that writes a file (done, not accept: the
    // dialog's own accept would take the printer from its fields).
    const QString printed = Folder().File("printed.pdf").c_str();
    // The handler runs while the dialog is open, inside the click below. It refers to the local
    // variable printed, which therefore has to live until that click returns.
    Ask().AnswerModal([&](QDialog& dialog) {
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        // With PDF output the printer object writes to the named file, so no real printer is
        // involved.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(printed);
        test::Screenshot(dialog, QStringLiteral("history-print-dialog"));
        dialog.done(QDialog::Accepted);
    });
    RequireControl<QPushButton>(&window.Calibrations(), CalibrationsTab::kPrint)->click();
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_TRUE(test::PdfText(printed).contains(QStringLiteral("00012345")));
    EXPECT_TRUE(test::PdfText(file).contains(QStringLiteral("Сертификат калибровки")));
}

TEST_F(HistoryWindowTest, TheMainWindowsButtonOpensItOnceBesideTheMainWindow) {
    StartOn(CKavrimTekSetupDlg::kMeasurementsTab);
    EXPECT_EQ(test::CutOffTexts(Window()), std::vector<QString>{});
    test::Screenshot(Window(), QStringLiteral("main-window-with-history-button"));
    auto* button = RequireControl<QPushButton>(&Window(), CKavrimTekSetupDlg::kHistory);
    EXPECT_EQ(button->text(), QStringLiteral("История"));
    button->click();
    HistoryWindow* opened = Window().History();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    EXPECT_FALSE(opened->isModal());
    // A second click must lead to the same window, not to another one beside it.
    button->click();
    EXPECT_EQ(Window().History(), opened);
    // The main window goes on working: its tabs switch while the history is open.
    Window().SelectTab(CKavrimTekSetupDlg::kDeviceTab);
    EXPECT_EQ(Window().CurrentTab(), CKavrimTekSetupDlg::kDeviceTab);
    // "Закрыть" closes it for good; the button opens a new one.
    RequireControl<QPushButton>(opened, 2)->click();
    // Deferred deletions wait for an event loop, and the test runs none at this point, so they are
    // delivered by hand. Otherwise the closed window could still be there for the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window().History(), nullptr);
    button->click();
    // Compared only with null, as a new window may well be created at the address of the deleted
    // one.
    EXPECT_NE(Window().History(), nullptr);
}

}  // namespace
}  // namespace kavrim::ui
