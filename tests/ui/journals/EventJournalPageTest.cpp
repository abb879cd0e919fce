// SPDX-License-Identifier: GPL-3.0-or-later
// The event journal tab against the stand-in detector: the read with its progress, the abort
// that keeps what was read, a failed read and the line under the list that says where it failed,
// rows that cannot be chosen, the export in the order the list is sorted, and the clear dialog.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "ExportedLines.h"
#include "core/modbus/DetectorRegisters.h"
#include "sim/SimDetector.h"
#include "ui/PageTest.h"
#include "ui/app/ConnectionDialog.h"
#include "ui/journals/ClearJournalsDlg.h"
#include "ui/journals/JournalDialog.h"
#include "ui/journals/JournalListCtrl.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui::test {
namespace {

using J = JournalPageBase;
using W = CKavrimTekSetupDlg;

// The default detector's event journal.
constexpr int kRecords = 300;

class EventJournalPageTest : public PageTest {
  protected:
    JournalDialog& Page() { return PageAt<JournalDialog>(W::kEventJournalTab); }
    JournalListCtrl& List() { return *Page().ListCtrl(); }
    QProgressBar& Progress() { return *RequireControl<QProgressBar>(&Page(), J::kProgress); }
    QString ProgressText() { return RequireControl<QLabel>(&Page(), J::kProgressText)->text(); }
    QPushButton& Button(int id) { return *RequireControl<QPushButton>(&Page(), id); }

    // Until the read has ended, the engine is idle again and the page shows both (its read
    // button is enabled only when it has seen the engine idle).
    void WaitForRead() {
        ASSERT_TRUE(WaitUntil([&] {
            const JournalProgress progress = Engine().CopyEventJournalProgress();
            return Engine().State() == kEngineIdle && progress.status != kJournalReading &&
                   progress.status != kJournalNotRead && ShowsTheEnd() &&
                   Button(J::kRead).isEnabled();
        }));
    }
    bool ShowsTheEnd() {
        const QString status = Page().ReadStatus();
        return !status.isEmpty() && !status.startsWith("Чтение журнала");
    }
};

TEST_F(EventJournalPageTest, EnteringTheTabReadsTheWholeJournalWithProgress) {
    UseTheDetector(false);  // fixed pacing: the bar moves chunk by chunk
    MakeWindow();
    // Built, not yet read.
    EXPECT_EQ(List().EmptyText(), "Журнал не прочитан");
    ASSERT_TRUE(Window().Initialise());
    Window().show();
    std::vector<int> seen;
    QObject::connect(&Progress(), &QProgressBar::valueChanged,
                     [&](int value) { seen.push_back(value); });
    Window().SelectTab(W::kEventJournalTab);
    EXPECT_EQ(Engine().State(), kEngineReadEventJournal);
    EXPECT_FALSE(Button(J::kRead).isEnabled());
    EXPECT_TRUE(Button(J::kAbort).isEnabled());
    WaitForRead();

    EXPECT_EQ(List().RowCount(), kRecords);
    EXPECT_EQ(ProgressText(), QString("%1/%1").arg(kRecords));
    EXPECT_EQ(Progress().maximum(), kRecords);
    EXPECT_EQ(Progress().value(), kRecords);
    // The bar moved with the chunks, never back.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(Page().ReadStatus(), QString("Журнал прочитан, записей: %1").arg(kRecords));
    EXPECT_TRUE(Button(J::kRead).isEnabled());
    EXPECT_FALSE(Button(J::kAbort).isEnabled());
    EXPECT_TRUE(Button(J::kSave).isEnabled());
    EXPECT_TRUE(Button(J::kClear).isEnabled());
    EXPECT_FALSE(List().CellText(0, JournalListCtrl::kEventColumn).isEmpty());
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("event-journal-read");

    // F2 reads again from an empty list.
    Key(Qt::Key_F2);
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(List().EmptyText(), "Производится чтение...");
    EXPECT_EQ(Engine().State(), kEngineReadEventJournal);
}

// Another connection is another detector: what was read from the old one is gone from the page,
// whether it is the current tab or comes back to it, and cannot be exported under the new one.
TEST_F(EventJournalPageTest, ANewConnectionEmptiesThePage) {
    const auto changeConnection = [&] {
        Ask().AnswerModal([](QDialog& dialog) {
            RequireControl<QAbstractButton>(&dialog, ConnectionDialog::kFastExchange)->click();
            RequireControl<QPushButton>(&dialog, 1)->click();
        });
        RequireControl<QPushButton>(&Window(), W::kConnection)->click();
        DeliverPosted();
    };
    StartOn(W::kEventJournalTab);
    WaitForRead();
    ASSERT_EQ(List().RowCount(), kRecords);

    changeConnection();  // on the journal tab
    EXPECT_TRUE(WaitUntil([&] { return List().RowCount() == 0; }));
    EXPECT_FALSE(Page().ReadStatus().startsWith("Журнал прочитан"));
    EXPECT_FALSE(Button(J::kSave).isEnabled());
    EXPECT_EQ(ProgressText(), "");

    Key(Qt::Key_F2);
    WaitForRead();
    Window().SelectTab(W::kMeasurementsTab);
    changeConnection();  // elsewhere: the page reads the new detector when it is shown again
    Window().SelectTab(W::kEventJournalTab);
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(Engine().State(), kEngineReadEventJournal);
}

TEST_F(EventJournalPageTest, EscAbortsTheReadAndKeepsTheRowsRead) {
    StartOn(W::kEventJournalTab, false);  // fixed pacing: 100 ms a chunk
    ASSERT_TRUE(WaitUntil([&] { return List().RowCount() >= 45; }));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Engine().State(), kEngineIdle);
    ASSERT_TRUE(WaitUntil([&] { return Button(J::kRead).isEnabled(); }));

    const int kept = List().RowCount();
    EXPECT_GE(kept, 45);
    EXPECT_LT(kept, kRecords);
    const JournalProgress progress = Engine().CopyEventJournalProgress();
    EXPECT_EQ(static_cast<int>(progress.recordsRead), kept);
    EXPECT_EQ(ProgressText(), QString("%1/%2").arg(kept).arg(kRecords));
    EXPECT_EQ(Page().ReadStatus(),
              QString("Чтение прервано, прочитано записей: %1 из %2").arg(kept).arg(kRecords));
    EXPECT_TRUE(Button(J::kSave).isEnabled());
    EXPECT_FALSE(Button(J::kAbort).isEnabled());
    Screenshot("event-journal-aborted");
}

TEST_F(EventJournalPageTest, AFailedReadSaysWhichStepFailedAndWhy) {
    ASSERT_TRUE(Sim().WithDetector([](sim::SimDetector& detector) {
        detector.Bank().MapInput(
            detector::kEventRecordBase, detector::kEventPageRecords,
            [](std::uint16_t, std::span<std::uint16_t>) { return sim::kExceptionDeviceFailure; },
            sim::RegisterBank::Reach::kHandlerDecides);
    }));
    StartOn(W::kEventJournalTab);
    WaitForRead();
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(List().EmptyText(), "Чтение журнала не удалось");
    EXPECT_EQ(Page().ReadStatus(),
              QString("Чтение не удалось: чтение записей журнала событий: прибор ответил "
                      "исключением 4; прочитано записей: 0 из %1")
                  .arg(kRecords));
    EXPECT_FALSE(Button(J::kSave).isEnabled());
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("event-journal-failed");
}

TEST_F(EventJournalPageTest, RowsCannotBeChosen) {
    StartOn(W::kEventJournalTab);
    WaitForRead();
    const QRect row = List().visualRect(List().model()->index(2, 1));
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, row.center());
    QTest::keyClick(&List(), Qt::Key_Down);
    EXPECT_FALSE(List().selectionModel() != nullptr && List().selectionModel()->hasSelection());
}

TEST_F(EventJournalPageTest, TheExportFollowsTheOrderTheListIsSortedIn) {
    StartOn(W::kEventJournalTab);
    WaitForRead();
    const std::string path = Folder().File("evjournal.csv");
    const auto save = [&] {
        Ask().AnswerSaveFile(QString::fromStdString(path));
        Click(J::kSave);
        return ExportedLines(path);
    };

    // The copy's order, newest first, while the list is not sorted.
    const QStringList unsorted = save();
    ASSERT_EQ(unsorted.size(), kRecords + 1);
    EXPECT_EQ(unsorted[0], "Дата/время;Событие");
    EXPECT_EQ(Ask().Calls().back().file.defaultName, "evjournal.csv");

    // Sorted by date ascending: oldest first, the reverse of the copy.
    List().SortBy(JournalListCtrl::kTimeColumn, Qt::AscendingOrder);
    const QStringList ascending = save();
    ASSERT_EQ(ascending.size(), kRecords + 1);
    EXPECT_EQ(ascending[1], unsorted[kRecords]);
    EXPECT_EQ(ascending[kRecords], unsorted[1]);
    EXPECT_EQ(List().CellText(0, JournalListCtrl::kTimeColumn) + ";" +
                  List().CellText(0, JournalListCtrl::kEventColumn),
              ascending[1]);

    // Descending is the copy's order again.
    List().SortBy(JournalListCtrl::kTimeColumn, Qt::DescendingOrder);
    EXPECT_EQ(save(), unsorted);
    EXPECT_TRUE(Ask().Messages().empty());

    // A file that cannot be written says so.
    Ask().AnswerSaveFile(QString::fromStdString(Folder().File("no-such-folder/evjournal.csv")));
    Click(J::kSave);
    ASSERT_EQ(Ask().Messages().size(), 1u);
    EXPECT_EQ(Ask().Messages()[0], "Сохранение файла не удалось.");
}

TEST_F(EventJournalPageTest, TheClearDialogRefusesOkWithBothBoxesCleared) {
    StartOn(W::kEventJournalTab);
    WaitForRead();
    bool offered = false;
    bool refused = false;
    Ask().AnswerModal([&](QDialog& dialog) {
        auto* events = RequireControl<QCheckBox>(&dialog, ClearJournalsDlg::kEventJournal);
        auto* measurements = RequireControl<QCheckBox>(&dialog, ClearJournalsDlg::kMeJournal);
        offered = events->isChecked() && !measurements->isChecked();
        EXPECT_TRUE(CutOffTexts(dialog).empty());
        test::Screenshot(dialog, "clear-journals-dialog");
        events->setChecked(false);
        RequireControl<QPushButton>(&dialog, 1)->click();
        refused = dialog.isVisible();
        measurements->setChecked(true);
        RequireControl<QPushButton>(&dialog, 1)->click();
    });
    Click(J::kClear);
    ASSERT_EQ(Ask().Calls().size(), 1u);
    EXPECT_EQ(Ask().Calls()[0].dialogTitle, "Очистка журналов");
    EXPECT_TRUE(offered);
    EXPECT_TRUE(refused);
    // Only the measurement journal is cleared (after its records went into the history).
    std::uint32_t eventRecords = 0;
    std::uint32_t meRecords = 1;
    ASSERT_TRUE(WaitUntil([&] {
        EXPECT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            eventRecords = detector.Model().EventJournal().Count();
            meRecords = detector.Model().MeJournal().Count();
        }));
        return meRecords == 0 && Engine().State() == kEngineIdle;
    }));
    EXPECT_EQ(eventRecords, static_cast<std::uint32_t>(kRecords));
    EXPECT_EQ(meRecords, 0u);
}

}  // namespace
}  // namespace kavrim::ui::test
