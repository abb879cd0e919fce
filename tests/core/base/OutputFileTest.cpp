// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/OutputFile.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

using OutputFileTest = test::TemporaryFolderTest;

// Files are written through OutputFile in a temporary folder and read back by their path while
// still open, so the tests see what another reader would see. They cover where each open mode
// starts, how an exclusive file shuts out a second writer, how failures come back as false, and
// who owns the file after a move.
struct ModeCase {
    const char* name;
    OpenMode mode;
    const char* after;  // the file after "old" was there and "new" was written
};

TEST_F(OutputFileTest, EachModeStartsWhereItSays) {
    const ModeCase cases[] = {
        {"create", OpenMode::kCreate, "new"},
        {"append", OpenMode::kAppend, "oldnew"},
        {"exclusive", OpenMode::kExclusive, "new"},
    };
    // Each mode gets its own file that already holds "old", so only append may keep those bytes.
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir_ / (std::string(c.name) + ".txt");
        test::WriteFile(path, "old");
        {
            OutputFile file;
            ASSERT_TRUE(file.Open(path, c.mode));
            EXPECT_TRUE(file.Write("new"));
            // Flushed at once: readable before the file closes.
            EXPECT_EQ(test::ReadFile(path), c.after);
        }
        EXPECT_EQ(test::ReadFile(path), c.after);
    }
}

TEST_F(OutputFileTest, AnExclusiveFileKeepsTheSecondWriterOutAndItsBytesWhole) {
    const std::filesystem::path path = dir_ / "melog.csv";
    OutputFile first;
    ASSERT_TRUE(first.Open(path, OpenMode::kExclusive));
    ASSERT_TRUE(first.Write("line\r\n"));
    OutputFile second;
    // The refused open must also leave the content alone: if it emptied the file before finding it
    // taken, the line checked below would be lost.
    EXPECT_FALSE(second.Open(path, OpenMode::kExclusive));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(test::ReadFile(path), "line\r\n");
    // Closing gives up the claim on the file, and the object whose open failed can be used for the
    // next try.
    first.Close();
    EXPECT_TRUE(second.Open(path, OpenMode::kExclusive));
}

TEST_F(OutputFileTest, FailuresAreReported) {
    OutputFile file;
    EXPECT_FALSE(file.Write("nowhere"));  // not open
    EXPECT_FALSE(file.Open(dir_ / "no-such-folder" / "x.txt", OpenMode::kCreate));
    EXPECT_FALSE(file.IsOpen());
    // A device that takes no bytes: the write, or at the latest its flush, fails.
    if (std::filesystem::exists("/dev/full")) {
        // On Linux every write to /dev/full fails for lack of space. A buffered write may seem to
        // succeed until it is flushed, so Write has to report the flush as well.
        ASSERT_TRUE(file.Open("/dev/full", OpenMode::kAppend));
        EXPECT_FALSE(file.Write("lost"));
    }
}

TEST_F(OutputFileTest, AMovedFileIsClosedOnce) {
    const std::filesystem::path path = dir_ / "trace.txt";
    OutputFile moved;
    {
        // The inner block destroys the moved-from object before the next write: if its destructor
        // still closed the file, that write would fail.
        OutputFile file;
        ASSERT_TRUE(file.Open(path, OpenMode::kCreate));
        moved = std::move(file);
        EXPECT_FALSE(file.IsOpen());  // NOLINT(bugprone-use-after-move): the moved-from state
    }
    EXPECT_TRUE(moved.Write("still open"));
    EXPECT_EQ(test::ReadFile(path), "still open");
}

}  // namespace
}  // namespace kavrim
