// SPDX-License-Identifier: GPL-3.0-or-later
// The support log: levels, the sink, errno, and the file sink's time stamps and size bound.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Log.h"
#include "core/base/LogSinks.h"
#include "core/base/UserFolders.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Log calls go into sinks that the tests install, and the lines that arrive are compared with what
// the level should let through. RecordingSink copies each text into its own strings, so a test can
// read the lines after the call is over. The installed sink is shared by the whole process, which
// is why the fixture takes it away after every test. The file sink is tested on real files in a
// temporary folder, and the folder rules by changing an environment variable and putting it back.
class RecordingSink final : public LogSink {
  public:
    void Write(LogLevel level, std::string_view text) override {
        lines.push_back(std::string(LogLevelName(level)) + " " + std::string(text));
    }
    std::vector<std::string> lines;
};

class LogTest : public ::testing::Test {
  protected:
    // Without this a sink would outlive its test, and the check that logging is off before a sink
    // is set would depend on the order of the tests.
    void TearDown() override { SetLogSink(nullptr, LogLevel::kError); }

    std::shared_ptr<RecordingSink> Record(LogLevel level) {
        auto sink = std::make_shared<RecordingSink>();
        SetLogSink(sink, level);
        return sink;
    }
};

TEST_F(LogTest, KeepsWhatIsAtTheLevelOrMoreSevere) {
    const auto sink = Record(LogLevel::kInfo);
    LogDebug("not kept");
    LogInfo("link opened: ", std::string("/dev/pts/3"));
    // The pieces are joined with nothing between them, so each space comes from the caller: the
    // parts here give "attempt 2 of 3 -4".
    LogWarning("attempt ", 2, " of ", 3u, ' ', std::int64_t{-4});
    LogError("bad");
    EXPECT_EQ(sink->lines, (std::vector<std::string>{"info link opened: /dev/pts/3",
                                                     "warning attempt 2 of 3 -4", "error bad"}));
    EXPECT_TRUE(IsLogged(LogLevel::kInfo));
    EXPECT_FALSE(IsLogged(LogLevel::kDebug));
}

TEST_F(LogTest, IsOffWithoutASinkAndAfterItIsTakenAway) {
    EXPECT_FALSE(IsLogged(LogLevel::kError));
    const auto sink = Record(LogLevel::kDebug);
    // kDebug would let every level used here through, so it is the missing sink alone that turns
    // logging off.
    SetLogSink(nullptr, LogLevel::kDebug);
    EXPECT_FALSE(IsLogged(LogLevel::kError));
    LogError("nowhere");
    EXPECT_TRUE(sink->lines.empty());
}

// A caller logs a failure and then reports errno.
TEST_F(LogTest, LeavesErrnoAsItWas) {
    class ErrnoSpoiler final : public LogSink {
      public:
        // Stands for a sink whose own system calls fail: the log call has to put ENOENT back after
        // this.
        void Write(LogLevel, std::string_view) override { errno = EBADF; }
    };
    SetLogSink(std::make_shared<ErrnoSpoiler>(), LogLevel::kInfo);
    errno = ENOENT;
    LogInfo("cannot open");
    EXPECT_EQ(errno, ENOENT);
}

class LogFileTest : public TemporaryFolderTest {};

TEST_F(LogFileTest, WritesTimeStampedLinesAndKeepsOneOlderFile) {
    const std::filesystem::path path = dir_ / "state" / "kavrim-setup.log";
    {
        auto sink = FileLogSink::Open(path, 64);
        ASSERT_NE(sink, nullptr);
        // A fixed time makes the stamp predictable: 5000000 nanoseconds are 5 milliseconds, the
        // ".005" checked below.
        sink->SetTimeSource([] { return std::timespec{0, 5000000}; });
        sink->Write(LogLevel::kWarning, "first");
    }
    const std::string first = ReadFile(path);
    EXPECT_EQ(first, FormatLogTime({0, 5000000}) + " warning: first\n");
    EXPECT_EQ(FormatLogTime({0, 5000000}).substr(19), ".005");

    // Below the bound the file goes on; past it, it becomes "<name>.1".
    WriteFile(path, first + std::string(100, 'x') + "\n");
    auto sink = FileLogSink::Open(path, 64);
    ASSERT_NE(sink, nullptr);
    sink->Write(LogLevel::kInfo, "second");
    sink.reset();
    EXPECT_EQ(ReadFile(path).find("first"), std::string::npos);
    EXPECT_NE(ReadFile(path).find("info: second"), std::string::npos);
    // rfind with position 0 can match only at the start, so this checks that the older file begins
    // with the first line.
    EXPECT_EQ(ReadFile(dir_ / "state" / "kavrim-setup.log.1").rfind(first, 0), 0u);

    // A folder that cannot be made: no sink, and no log.
    WriteFile(dir_ / "plain", "");
    // "plain" is a regular file, so no folder of that name can be made.
    EXPECT_EQ(FileLogSink::Open(dir_ / "plain" / "kavrim-setup.log"), nullptr);
}

TEST(UserFolders, FollowTheBaseDirectoryRules) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = savedState != nullptr ? savedState : "";
    ::setenv("XDG_STATE_HOME", "/tmp/state-home", 1);
    EXPECT_EQ(UserStateFolder(), "/tmp/state-home");
    EXPECT_EQ(DefaultLogFile("kavrim-setup"), "/tmp/state-home/Kavrim/kavrim-setup.log");
    ::setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(UserStateFolder(), std::filesystem::path(std::getenv("HOME")) / ".local/state");
    // A variable that was not set is removed again rather than left behind as an empty one.
    if (savedState != nullptr) {
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
}  // namespace kavrim::test
