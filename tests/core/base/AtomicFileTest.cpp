#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/AtomicFile.h"

namespace kavrim {
namespace {

class AtomicFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "atomic-file-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Only the files the test made itself.
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_),
                                                      std::filesystem::directory_iterator()));
    }

    std::filesystem::path dir_;
};

TEST_F(AtomicFileTest, CreatesAndReplaces) {
    const std::filesystem::path path = dir_ / "out.csv";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first\r\n\0binary", 14)));
    EXPECT_EQ(Read(path), std::string("first\r\n\0binary", 14));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(Read(path), "second");
    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AtomicFileTest, PathsThatCannotBeWritten) {
    const std::filesystem::path folder = dir_ / "folder";
    std::filesystem::create_directory(folder);
    Write(folder / "inside", "kept");
    Write(dir_ / "plain", "kept");

    EXPECT_FALSE(WriteFileAtomically(dir_ / "missing" / "out.csv", "x"));
    EXPECT_FALSE(WriteFileAtomically(folder, "x"));                      // a folder stands there
    EXPECT_FALSE(WriteFileAtomically(dir_ / "plain" / "out.csv", "x"));  // not a folder
    EXPECT_FALSE(WriteFileAtomically("", "x"));

    EXPECT_EQ(Read(folder / "inside"), "kept");
    EXPECT_EQ(Read(dir_ / "plain"), "kept");
    EXPECT_EQ(FilesInDir(), 2u);  // "folder" and "plain": no temporary left behind
}

// A write that fails half-way (here: the file size limit, which binds root too) leaves the old
// file as it was and no temporary beside it.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldFile) {
    const std::filesystem::path path = dir_ / "journal.csv";
    Write(path, "good old content");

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
    EXPECT_EQ(Read(path), "good old content");
    EXPECT_EQ(FilesInDir(), 1u);
}

}  // namespace
}  // namespace kavrim
