// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <optional>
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

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// What mode the written file has: a new file by its access, a replaced one as it was.
TEST_F(AtomicFileTest, ModesOfNewAndReplacedFiles) {
    const mode_t umaskBefore = ::umask(022);
    const struct {
        const char* name;
        std::optional<mode_t> existing;
        FileAccess access;
        mode_t expected;
    } cases[] = {
        {"new shared", std::nullopt, FileAccess::kShared, 0644},
        {"new private", std::nullopt, FileAccess::kPrivate, 0600},
        {"replaced private stays private", 0600, FileAccess::kShared, 0600},
        {"replaced keeps its own mode", 0640, FileAccess::kPrivate, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir_ / c.name;
        if (c.existing) {
            test::WriteFile(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), *c.existing), 0);
        }
        ASSERT_TRUE(WriteFileAtomically(path, "new", c.access));
        EXPECT_EQ(ModeOf(path), c.expected);
        EXPECT_EQ(test::ReadFile(path), "new");
    }
    ::umask(umaskBefore);
}

// A symbolic link is written through, relative or absolute, also over a chain of links: the
// links stay, the file they lead to gets the bytes and keeps its mode.
TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThrough) {
    std::filesystem::create_directory(dir_ / "real");
    const std::filesystem::path target = dir_ / "real" / "data.csv";
    test::WriteFile(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    std::filesystem::create_symlink("real/data.csv", dir_ / "relative.csv");
    std::filesystem::create_symlink(target, dir_ / "absolute.csv");
    std::filesystem::create_symlink("relative.csv", dir_ / "chain.csv");

    for (const char* link : {"relative.csv", "absolute.csv", "chain.csv"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(WriteFileAtomically(dir_ / link, link));
        EXPECT_TRUE(std::filesystem::is_symlink(dir_ / link));
        EXPECT_EQ(test::ReadFile(target), link);
        EXPECT_EQ(ModeOf(target), 0600u);
    }
    // A link to a file not there yet creates that file.
    std::filesystem::create_symlink("real/new.csv", dir_ / "dangling.csv");
    ASSERT_TRUE(WriteFileAtomically(dir_ / "dangling.csv", "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "dangling.csv"));
    EXPECT_EQ(test::ReadFile(dir_ / "real" / "new.csv"), "made");
}

// The reason of a failure is left in errno, for the message.
TEST_F(AtomicFileTest, AFailureSaysWhy) {
    errno = 0;
    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "out.csv", "x"));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace kavrim
