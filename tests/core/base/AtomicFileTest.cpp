// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "core/base/AtomicFile.h"
#include "support/TemporaryFolder.h"

namespace kavrim {
namespace {

class AtomicFileTest : public test::TemporaryFolderTest {
  protected:
    // Only the files the test made itself.
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(AtomicFileTest, CreatesAndReplaces) {
    const std::filesystem::path path = dir_ / "out.csv";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first\r\n\0binary", 14)));
    EXPECT_EQ(test::ReadFile(path), std::string("first\r\n\0binary", 14));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(test::ReadFile(path), "second");
    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(test::ReadFile(path), "");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AtomicFileTest, PathsThatCannotBeWritten) {
    const std::filesystem::path folder = dir_ / "folder";
    std::filesystem::create_directory(folder);
    test::WriteFile(folder / "inside", "kept");
    test::WriteFile(dir_ / "plain", "kept");

    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "out.csv", "x"));
    EXPECT_FALSE(WriteFileAtomically(folder, "x"));                      // a folder stands there
    EXPECT_FALSE(WriteFileAtomically(dir_ / "plain" / "out.csv", "x"));  // not a folder
    EXPECT_FALSE(WriteFileAtomically("", "x"));

    EXPECT_EQ(test::ReadFile(folder / "inside"), "kept");
    EXPECT_EQ(test::ReadFile(dir_ / "plain"), "kept");
    EXPECT_EQ(FilesInDir(), 2u);  // "folder" and "plain": no temporary left behind
}

// A write that fails half-way (here: the file size limit, which binds root too) leaves the old
// file as it was and no temporary beside it.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    const std::filesystem::path path = dir_ / "journal.csv";
    test::WriteFile(path, "good old content");

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldAction {};
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    const bool written = WriteFileAtomically(path, std::string(100000, 'x'));

    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &oldAction, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(test::ReadFile(path), "good old content");
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
}  // namespace kavrim
