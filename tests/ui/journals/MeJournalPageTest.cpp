// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement journal tab against the stand-in detector: one row per stored instant, the
// "только превышение порогов" filter on rows and cells, and the export of what is shown.
#include <QCheckBox>
#include <QPushButton>

#include "ExportedLines.h"
#include "core/journals/JournalContent.h"
#include "core/journals/JournalTime.h"
#include "core/journals/MeJournalRows.h"
#include "ui/PageTest.h"
#include "ui/journals/MeJournalDialog.h"
#include "ui/journals/MeJournalListCtrl.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui::test {
namespace {

using J = JournalPageBase;
using L = MeJournalListCtrl;
using W = CKavrimTekSetupDlg;

// Runs the tab against the engine and takes the expected rows from the engine's own journal copy,
// so few values are fixed here. A test opens the tab, calls WaitForRead, builds ExpectedRows for a
// filter state and hands them to ExpectListShows. The wait has to come first, because the
// expectation and the list are compared only once both stand for a finished read.
class MeJournalPageTest : public PageTest {
  protected:
    MeJournalDialog& Page() { return PageAt<MeJournalDialog>(W::kMeJournalTab); }
    MeJournalListCtrl& List() { return *Page().ListCtrl(); }

    // The engine's state and progress tell that the read is over; the status text and the enabled
    // button tell that the page has taken notice. All four must hold at once, as the engine can be
    // done before the page is.
    void WaitForRead() {
        ASSERT_TRUE(WaitUntil([&] {
            return Engine().State() == kEngineIdle &&
                   Engine().CopyMeJournalProgress().status == kJournalReadFinished &&
                   Page().ReadStatus().startsWith("Журнал прочитан") &&
                   RequireControl<QPushButton>(&Page(), J::kRead)->isEnabled();
        }));
    }
    // The rows the list must show: the engine's copy merged by time.
    std::vector<MeJournalRow> ExpectedRows(bool thresholdsOnly) {
        // Only the copy is made inside the callback; the rows are merged afterwards from the copy.
        // The filter flag goes to both steps.
        const SensorMeJournalContent content =
            Engine().WithRecords([thresholdsOnly](const EngineRecords& records) {
                return CopySensorMeJournalContent(records.meJournal.buffer, thresholdsOnly);
            });
        return BuildMeJournalRows(content, thresholdsOnly);
    }
    void ExpectListShows(const std::vector<MeJournalRow>& rows) {
        // The count is asserted first: a list longer than the expectation would otherwise index
        // past the end of rows.
        ASSERT_EQ(List().RowCount(), static_cast<int>(rows.size()));
        for (int row = 0; row < List().RowCount(); ++row) {
            SCOPED_TRACE(row);
            const MeJournalRow& want = rows[static_cast<std::size_t>(row)];
            EXPECT_EQ(List().CellText(row, L::kTimeColumn),
                      QString::fromStdString(FormatJournalTime(want.time)));
            for (int channel = 0; channel < kMeJournalChannels; ++channel) {
                EXPECT_EQ(List().CellText(row, L::kFirstChannelColumn + channel),
                          QString::fromStdString(want.channels[static_cast<std::size_t>(channel)]))
                    << "channel " << channel + 1;
            }
            EXPECT_EQ(List().CellText(row, L::kCoordinatesColumn),
                      QString::fromStdString(want.coordinates));
        }
    }
};

// The channel columns share the width the list has: no blank band right of "Координаты",
// empty or read, at the page's size and in a wider window; every text stays whole.
TEST_F(MeJournalPageTest, TheChannelColumnsShareTheWidthThereIs) {
    UseTheDetector();
    MakeWindow();
    ASSERT_TRUE(Window().Initialise());
    Window().show();
    const auto columnsFill = [&] {
        int width = 0;
        for (int column = 0; column <= L::kCoordinatesColumn; ++column) {
            width += List().columnWidth(column);
        }
        return width >= List().viewport()->width();
    };
    Window().SelectTab(W::kMeJournalTab);
    Window().SelectTab(W::kMeasurementsTab);  // the read stopped at once: an empty list
    Window().SelectTab(W::kMeJournalTab);
    EXPECT_TRUE(columnsFill());
    WaitForRead();
    EXPECT_TRUE(columnsFill());
    Window().resize(Window().width() + 300, Window().height());
    DeliverPosted();
    EXPECT_TRUE(columnsFill());
    EXPECT_EQ(CutOffTexts(Page()), std::vector<QString>{});
}

TEST_F(MeJournalPageTest, ShowsOneRowPerInstantAndTheFilterKeepsOnlyMarkedCells) {
    StartOn(W::kMeJournalTab);
    WaitForRead();
    EXPECT_EQ(Engine().CopyMeJournalProgress().recordsRead, 400u);
    const std::vector<MeJournalRow> all = ExpectedRows(false);
    ExpectListShows(all);
    // Five polled channels: two records an instant, so fewer rows than records, with channel 5
    // filled from the second record of the instant.
    EXPECT_LT(all.size(), 400u);
    // At two records an instant, 400 records come to about 200 rows. The bounds leave room on both
    // sides instead of fixing the count.
    EXPECT_GT(all.size(), 150u);
    // Offsets from the first channel column count from zero, so 4 is channel 5.
    EXPECT_FALSE(List().CellText(1, L::kFirstChannelColumn + 4).isEmpty());
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("me-journal-filter-off");

    auto* filter = RequireControl<QCheckBox>(&Page(), J::kThresholdsOnly);
    filter->click();
    ASSERT_TRUE(filter->isChecked());
    DeliverPosted();
    const std::vector<MeJournalRow> marked = ExpectedRows(true);
    // With no marked rows the comparison and the cell loop below would pass without checking
    // anything.
    ASSERT_FALSE(marked.empty()) << "the detector's journal has no threshold marks";
    EXPECT_LT(marked.size(), all.size());
    ExpectListShows(marked);
    // Every cell shown carries a mark.
    for (int row = 0; row < List().RowCount(); ++row) {
        for (int channel = 0; channel < kMeJournalChannels; ++channel) {
            const QString cell = List().CellText(row, L::kFirstChannelColumn + channel);
            EXPECT_TRUE(cell.isEmpty() || cell.contains("П")) << cell.toStdString();
        }
    }
    EXPECT_TRUE(CutOffTexts(Page()).empty());
    Screenshot("me-journal-filter-on");

    // The export is what is shown.
    const std::string path = Folder().File("mejournal.csv");
    // The answer must be in place before the click, which asks for the file name.
    Ask().AnswerSaveFile(QString::fromStdString(path));
    Click(J::kSave);
    EXPECT_EQ(Ask().Calls().back().file.defaultName, "mejournal.csv");
    const QStringList lines = ExportedLines(path);
    // One heading line and one line for each row shown.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(marked.size() + 1));
    EXPECT_EQ(lines[0],
              "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;Координаты");
    // The expected line is put together from the cells on screen, time first and coordinates last.
    // The loop includes kCoordinatesColumn, which gives the nine fields of the heading.
    QStringList first{List().CellText(0, L::kTimeColumn)};
    for (int column = L::kFirstChannelColumn; column <= L::kCoordinatesColumn; ++column) {
        first.push_back(List().CellText(0, column));
    }
    EXPECT_EQ(lines[1], first.join(';'));

    // Off again: every instant is back.
    filter->click();
    DeliverPosted();
    // The rows taken before filtering serve again, so this also shows that filtering lost nothing
    // from the journal.
    ExpectListShows(all);
}

TEST_F(MeJournalPageTest, TheClearDialogOffersTheMeasurementJournal) {
    StartOn(W::kMeJournalTab);
    WaitForRead();
    bool offered = false;
    // The handler runs while the dialog is open, during the click below, and only notes what it
    // sees. As offered starts false, the test also fails if no dialog appears.
    Ask().AnswerModal([&](QDialog& dialog) {
        offered = !RequireControl<QCheckBox>(&dialog, 1001)->isChecked() &&
                  RequireControl<QCheckBox>(&dialog, 1002)->isChecked();
    });
    Click(J::kClear);
    EXPECT_TRUE(offered);
    EXPECT_EQ(Engine().State(), kEngineIdle);  // cancelled: nothing started
}

}  // namespace
}  // namespace kavrim::ui::test
