// SPDX-License-Identifier: GPL-3.0-or-later
// The history's writer thread: whoever records never waits for the file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "core/history/HistoryWriter.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Posts recordings to a HistoryWriter and checks what reaches the file and what is reported when
// the file is locked or is not a history. A second SqliteConnection plays the other program by
// holding a write transaction. Jobs run on the writer's thread, so results come back through
// atomics and a list of reports under a mutex. Flush is the meeting point: a test calls it before
// it looks at the outcome of a job.
HistoryDetector Detector(const char* serial) {
    HistoryDetector detector;
    detector.serial = serial;
    detector.lastSeen = 1000;
    return detector;
}

class HistoryWriterTest : public TemporaryFolderTest {
  protected:
    // Called by the writer while the test may be reading the list, hence the lock.
    void Report(const std::string& message) {
        std::lock_guard lock(mutex_);
        reports_.push_back(message);
    }
    // Returns a copy, so the caller holds no reference into the list once the lock is released.
    std::vector<std::string> Reports() {
        std::lock_guard lock(mutex_);
        return reports_;
    }

    // Initialised from dir_ when the fixture is constructed, before SetUp runs, so the base class
    // must have set dir_ in its constructor.
    const std::filesystem::path file_ = dir_ / "history.sqlite";
    std::mutex mutex_;
    std::vector<std::string> reports_;
};

// Another program holds the write lock: posting returns at once while the writer waits for the
// lock, and the recording goes in when the lock goes within the busy timeout.
TEST_F(HistoryWriterTest, ALockedFileDelaysNobodyWhoRecords) {
    {
        std::string error;
        // Creates the history and closes it again at the end of the statement, so the other
        // connection finds a finished file.
        ASSERT_TRUE(ServiceHistory::Open(file_, error)) << error;
    }
    SqliteConnection other;
    std::string error;
    ASSERT_TRUE(other.Open(file_.string(), false, error));
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE", error));

    // The timeout of 20 seconds is longer than the 10 seconds the test waits for the job to start,
    // so the writer does not give up before the lock is released.
    HistoryWriter writer(
        file_, [this](const std::string& m) { Report(m); }, std::chrono::seconds(20));
    std::atomic<bool> started{false};
    std::atomic<bool> recorded{false};
    writer.Post([&](ServiceHistory& history) {
        // Set before the recording, which blocks; otherwise the test could not see that the job is
        // under way.
        started = true;
        recorded = history.RecordDetector(Detector("42"));
        return recorded.load();
    });
    // The job runs, and waits inside its transaction's start for the other program.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!started && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(started) << (Reports().empty() ? "" : Reports().front());
    // The lock is still held, so the job cannot have finished, yet Post has long returned.
    EXPECT_FALSE(recorded);
    ASSERT_TRUE(other.Execute("COMMIT", error));
    writer.Flush();
    EXPECT_TRUE(recorded);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(HistoryWriterTest, ARecordingThatWaitsTooLongIsDroppedAndReported) {
    {
        std::string error;
        ASSERT_TRUE(ServiceHistory::Open(file_, error)) << error;
    }
    SqliteConnection other;
    std::string error;
    ASSERT_TRUE(other.Open(file_.string(), false, error));
    ASSERT_TRUE(other.Execute("BEGIN IMMEDIATE", error));
    // Ten milliseconds, so the writer gives up while the test still holds the lock.
    HistoryWriter writer(
        file_, [this](const std::string& m) { Report(m); }, std::chrono::milliseconds(10));
    writer.Post([](ServiceHistory& history) { return history.RecordDetector(Detector("42")); });
    // Has to come before the COMMIT: the first job must have failed by the time the lock goes, or
    // it could still get in.
    writer.Flush();
    ASSERT_TRUE(other.Execute("COMMIT", error));
    // Shows that a dropped recording does not stop the writer from taking later ones.
    writer.Post([](ServiceHistory& history) { return history.RecordDetector(Detector("43")); });
    writer.Flush();
    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("locked by another program"), std::string::npos) << reports[0];
    std::string openError;
    auto history = ServiceHistory::Open(file_, openError);
    ASSERT_TRUE(history);
    // Detector 42 is not tried again after the lock is gone.
    ASSERT_EQ(history->Detectors().size(), 1u);
    EXPECT_EQ(history->Detectors()[0].serial, "43");
}

TEST_F(HistoryWriterTest, AFileThatIsNoHistoryIsReportedOnceAndLeftAlone) {
    WriteFile(file_, "my notes\n");
    HistoryWriter writer(file_, [this](const std::string& m) { Report(m); });
    writer.Post([](ServiceHistory& history) { return history.RecordDetector(Detector("42")); });
    writer.Flush();
    EXPECT_FALSE(writer.Usable());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("not a service history"), std::string::npos);
    // The refused file keeps its content to the byte, with no database written over it.
    EXPECT_EQ(ReadFile(file_), "my notes\n");
}

}  // namespace
}  // namespace kavrim::test
