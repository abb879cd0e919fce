// SPDX-License-Identifier: GPL-3.0-or-later
// With the service history on, a clear from the window program (F1 on the device page with the
// journals' clear checked, the clear dialog of the journal pages) first reads into the history
// what the journals hold and it does not, and asks nothing; only when that fails is the clear
// asked about.
#include <QCheckBox>
#include <QPushButton>

#include "core/history/ServiceHistory.h"
#include "sim/SimDetector.h"
#include "ui/device/DevicePageFixture.h"
#include "ui/journals/ClearJournalsDlg.h"
#include "ui/journals/JournalPageBase.h"
#include "ui/kit/ControlTable.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

const std::string kSerial = "00000041";  // the stand-in's default detector

struct JournalCounts {
    std::uint32_t events = 0;
    std::uint32_t measurements = 0;
};

class ArchiveBeforeClearTest : public DevicePageTest {
  protected:
    explicit ArchiveBeforeClearTest(TestHistory history = TestHistory::kOwnFile)
        : DevicePageTest(history) {}

    JournalCounts OnTheDetector() {
        JournalCounts counts;
        EXPECT_TRUE(Sim().WithDetector([&](sim::SimDetector& detector) {
            counts.events = detector.Model().EventJournal().Count();
            counts.measurements = detector.Model().MeJournal().Count();
        }));
        return counts;
    }
    bool WaitForCleared() {
        return WaitUntil([&] {
            const JournalCounts left = OnTheDetector();
            return left.events == 0 && left.measurements == 0 && Engine().State() == kEngineIdle;
        });
    }
    JournalArchiveCounts InTheHistory() {
        Context().History()->Flush();
        std::string error;
        auto history = ServiceHistory::Open(Context().History()->File(), error, false);
        EXPECT_TRUE(history) << error;
        return history ? history->ArchiveCounts(kSerial) : JournalArchiveCounts{};
    }
    // Every status line note of the page on `tab`, as it changes.
    void WatchNotes(int tab) {
        QObject::connect(Window().PageAt(tab), &Page::StatusNoteChanged, [this, tab] {
            const QString note = Window().PageAt(tab)->StatusNote();
            if (!note.isEmpty()) {
                notes_.push_back(note);
            }
            if (note.startsWith("Сохранение журнала измерений") && !shot_) {
                shot_ = true;
                Screenshot("archive-before-clear-status-line");
            }
        });
    }
    // The clear dialog answered with both journals checked.
    void ClearBothFromTheDialog() {
        Ask().AnswerModal([](QDialog& dialog) {
            RequireControl<QCheckBox>(&dialog, ClearJournalsDlg::kEventJournal)->setChecked(true);
            RequireControl<QCheckBox>(&dialog, ClearJournalsDlg::kMeJournal)->setChecked(true);
            RequireControl<QPushButton>(&dialog, 1)->click();
        });
        Click(JournalPageBase::kClear);
    }
    std::vector<QString> JournalQuestions() const {
        std::vector<QString> asked;
        for (const QString& question : questions_) {
            if (question.startsWith("Журналы прибора") || question.startsWith("Записи журналов")) {
                asked.push_back(question);
            }
        }
        return asked;
    }

    std::vector<QString> notes_;
    bool shot_ = false;
};

TEST_F(ArchiveBeforeClearTest, F1ReadsTheUnarchivedRecordsIntoTheHistoryAndThenClears) {
    const JournalCounts held = OnTheDetector();
    ASSERT_GT(held.events, 0u);
    ASSERT_GT(held.measurements, 0u);
    StartOnDeviceTab();
    WaitForRead();
    WatchNotes(W::kDeviceTab);
    EXPECT_EQ(InTheHistory().events, 0);

    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !outcomes_.empty(); }, 30'000));
    EXPECT_EQ(outcomes_[0].text, "Запись выполнена успешно.");
    EXPECT_TRUE(JournalQuestions().empty()) << JournalQuestions()[0].toStdString();
    EXPECT_EQ(OnTheDetector().events, 0u);
    EXPECT_EQ(OnTheDetector().measurements, 0u);
    const JournalArchiveCounts archived = InTheHistory();
    EXPECT_EQ(archived.events, held.events);
    EXPECT_EQ(archived.measurements, held.measurements);
    // The reads' progress in the status line as the page saw it (how often depends on the
    // machine's pace), and nothing left there afterwards.
    for (const QString& note : notes_) {
        const bool events = note.startsWith("Сохранение журнала событий в историю: ");
        EXPECT_TRUE(events || note.startsWith("Сохранение журнала измерений в историю: "))
            << note.toStdString();
        EXPECT_EQ(note.section('/', 1).toUInt(), events ? held.events : held.measurements)
            << note.toStdString();
    }
    EXPECT_TRUE(Window().PageAt(W::kDeviceTab)->StatusNote().isEmpty());
}

TEST_F(ArchiveBeforeClearTest, TheClearDialogReadsOnlyWhatTheHistoryLacks) {
    const JournalCounts held = OnTheDetector();
    // A device read tells the recorder the serial, so the event page's own read is archived
    // whole: the clear then reads only what follows it.
    StartOnDeviceTab();
    WaitForRead();
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_TRUE(WaitUntil([&] {
        return Engine().State() == kEngineIdle &&
               Engine().CopyEventJournalProgress().status == kJournalReadFinished;
    }));
    ASSERT_EQ(InTheHistory().events, held.events);
    WatchNotes(W::kEventJournalTab);

    ClearBothFromTheDialog();
    ASSERT_TRUE(WaitForCleared());
    EXPECT_EQ(Ask().Calls().size(), 1u) << "the dialog, and no question after it";
    const JournalArchiveCounts archived = InTheHistory();
    EXPECT_EQ(archived.events, held.events);
    EXPECT_EQ(archived.measurements, held.measurements);
    // The event journal's read took at most the newest record, to see that it continues; the
    // measurement journal's, never archived, took all, with its progress in the status line.
    for (const QString& note : notes_) {
        const unsigned toRead = note.section('/', 1).toUInt();
        if (note.startsWith("Сохранение журнала событий в историю: ")) {
            EXPECT_LE(toRead, 1u) << note.toStdString();
        } else {
            EXPECT_TRUE(note.startsWith("Сохранение журнала измерений в историю: "))
                << note.toStdString();
            EXPECT_EQ(toRead, held.measurements) << note.toStdString();
        }
    }
}

class ArchiveBeforeClearUnusableHistoryTest : public ArchiveBeforeClearTest {
  protected:
    ArchiveBeforeClearUnusableHistoryTest() : ArchiveBeforeClearTest(TestHistory::kUnusable) {}
};

// A history that cannot take the records: the clear is asked about, before anything is written,
// and a cancel keeps the journals.
TEST_F(ArchiveBeforeClearUnusableHistoryTest, AsksBeforeAClearThatWouldLoseRecords) {
    const JournalCounts held = OnTheDetector();
    StartOnDeviceTab();
    WaitForRead();
    const std::size_t writesBefore = TracedWrites().size();

    // The journals' question cancelled (the verification date's accepted).
    answerQuestion_ = [](const QString& question) {
        return !question.startsWith("Журналы прибора");
    };
    Key(Qt::Key_F1);
    ASSERT_TRUE(WaitUntil([&] { return !JournalQuestions().empty(); }));
    EXPECT_TRUE(JournalQuestions()[0].startsWith("Журналы прибора содержат"));
    ASSERT_TRUE(WaitForIdle());
    DeliverPosted();
    EXPECT_EQ(TracedWrites().size(), writesBefore) << "a cancel writes nothing";
    EXPECT_TRUE(outcomes_.empty());

    // From the clear dialog: asked as well; accepted, the journals are cleared.
    questions_.clear();
    answerQuestion_ = nullptr;
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_TRUE(WaitForIdle());
    ClearBothFromTheDialog();
    ASSERT_TRUE(WaitForCleared());
    ASSERT_EQ(JournalQuestions().size(), 1u);
    EXPECT_EQ(JournalQuestions()[0],
              "Записи журналов не удалось сохранить в истории. Очистить журналы?");
    EXPECT_NE(held.events, 0u);
}

}  // namespace
}  // namespace kavrim::ui::test
