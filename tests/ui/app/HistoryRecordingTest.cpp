// SPDX-License-Identifier: GPL-3.0-or-later
// The window program keeps the service history as kavrim-cli does: a device read and the
// journal pages' reads, from the same recorder, in the file of the history settings.
#include "core/history/ServiceHistory.h"
#include "ui/PageTest.h"
#include "ui/app/CKavrimTekSetupDlg.h"
#include "ui/kit/KeyForwarder.h"

namespace kavrim::ui::test {
namespace {

using W = CKavrimTekSetupDlg;

class HistoryRecordingTest : public PageTest {
  protected:
    bool WaitForJournal() {
        return WaitUntil([&] {
            return Engine().State() == kEngineIdle &&
                   Engine().CopyEventJournalProgress().status == kJournalReadFinished;
        });
    }
};

TEST_F(HistoryRecordingTest, TheDeviceReadAndTheJournalPageAreRecorded) {
    ASSERT_NE(Context().History(), nullptr);
    StartOn(W::kDeviceTab);
    ForwardedKey(ForwardedKeyEvent::kF2);
    ASSERT_TRUE(WaitUntil(
        [&] { return Engine().State() == kEngineIdle && Engine().CopyDeviceState().commonValid; }));
    Window().SelectTab(W::kEventJournalTab);
    ASSERT_TRUE(WaitForJournal());
    WaitForIdle();
    Context().History()->Flush();

    std::string error;
    auto history = ServiceHistory::Open(Context().History()->File(), error, false);
    ASSERT_TRUE(history) << error;
    const auto detectors = history->Detectors();
    ASSERT_EQ(detectors.size(), 1u);
    EXPECT_EQ(detectors[0].serial, "00000041");
    EXPECT_TRUE(history->LastSnapshot("00000041"));
    // The default detector's 300 events, archived whole.
    EXPECT_EQ(history->ArchiveCounts("00000041").events, 300);
    EXPECT_TRUE(history->Tail("00000041", HistoryJournal::kEvents));
}

}  // namespace
}  // namespace kavrim::ui::test
