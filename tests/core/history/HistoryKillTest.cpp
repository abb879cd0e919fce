// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HistoryTestSupport.h"
#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Kills a process in the middle of a write transaction and checks what the next one finds in the
// file. A forked child commits its calibrations, opens a transaction and reports through a pipe;
// the parent then kills it, waits for its end and opens the same file. The parent must not open
// the history before the fork, because an SQLite connection may not be carried into a child. The
// constant is both the number committed and the number expected back.
constexpr int kRecordings = 20;

// The child: kRecordings committed calibrations, then a transaction that it is killed inside.
[[noreturn]] void RecordUntilKilled(const std::filesystem::path& file, int ready) {
    std::string error;
    auto history = ServiceHistory::Open(file, error);
    if (!history) {
        // _exit skips the exit handlers and buffered output inherited from the parent. The
        // different codes tell in the parent's message which step failed.
        _exit(2);
    }
    for (int i = 0; i < kRecordings; ++i) {
        if (!history->RecordCalibration(SampleCalibration("42", "C1", 1000 + i))) {
            _exit(3);
        }
    }
    SqliteConnection& db = history->Connection();
    // Never committed, so the rows inserted below must be gone after the kill.
    db.Execute("BEGIN IMMEDIATE", error);
    for (int i = 0; i < 500; ++i) {
        db.Execute("INSERT INTO detectors(serial, first_seen, last_seen) VALUES('half-" +
                       std::to_string(i) + "', 1, 1)",
                   error);
    }
    // Sent after the inserts, so the parent's kill falls inside the open transaction.
    const char mark = 'm';
    if (::write(ready, &mark, 1) != 1) {
        _exit(4);
    }
    // pause returns after a handled signal, hence the loop. Returning would close the connection
    // in an orderly way and spoil the test.
    for (;;) {
        ::pause();
    }
}

TEST_F(TemporaryFolderTest, AKillInTheMiddleOfARecordingLeavesEveryEarlierOneReadable) {
    const auto file = dir_ / "h.sqlite";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        RecordUntilKilled(file, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char mark = 0;
    // Blocks until the mark arrives. The parent has closed its own writing end, so a child that
    // ends early gives end of file, and reached stays false.
    const bool reached = ::read(pipeEnds[0], &mark, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeEnds[0]);
    // Checked after the kill and the wait, so a failure here leaves no child behind.
    ASSERT_TRUE(reached) << "the child ended before its last recording, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string error;
    auto history = ServiceHistory::Open(file, error);
    ASSERT_TRUE(history) << error;
    // The one detector left is that of the committed calibrations; the 500 half- rows were rolled
    // back.
    EXPECT_EQ(history->Connection().QueryInteger("SELECT count(*) FROM detectors", error), 1);
    SqliteStatement check(history->Connection(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    EXPECT_EQ(history->Calibrations().size(), static_cast<std::size_t>(kRecordings));
    // And it takes new recordings.
    EXPECT_TRUE(history->RecordCalibration(SampleCalibration("42", "C2", 5000)));
}

}  // namespace
}  // namespace kavrim::test
