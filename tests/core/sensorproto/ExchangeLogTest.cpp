// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange log: its line format, the masking of access codes and switching it on and off.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../CaseName.h"
#include "ScriptedTextLink.h"
#include "core/sensorproto/ExchangeLogFormat.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

using test::PrintTo;

namespace fs = std::filesystem;

// Time stamps are local time: each test fixes the zone and puts the old one back.
class FixedZone {
  public:
    explicit FixedZone(const char* zone) {
        // A null result means TZ was not set, and old_ then stays empty. The value is copied
        // before setenv, which may invalidate the pointer from getenv.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ now; localtime_r, for one, is not required to
        // look at the variable itself.
        tzset();
    }
    ~FixedZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the zone a second time when destroyed, possibly in the middle of
    // another test.
    FixedZone(const FixedZone&) = delete;
    FixedZone& operator=(const FixedZone&) = delete;

  private:
    // Empty means TZ was unset, which is not the same as set to an empty string; the destructor
    // needs the difference.
    std::optional<std::string> old_;
};

// 2024-03-05 07:08:09 UTC.
std::time_t March5th() {
    std::tm utc{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
    utc.tm_year = 124;
    utc.tm_mon = 2;
    utc.tm_mday = 5;
    utc.tm_hour = 7;
    utc.tm_min = 8;
    utc.tm_sec = 9;
    // timegm reads the fields as UTC whatever TZ says; mktime would shift the result with the zone
    // a test has set.
    return timegm(&utc);
}

TEST(ExchangeLogFormatTest, LineIsTimeRequestArrowAnswer) {
    FixedZone utc("UTC");
    const std::string answer = "@RADT  1 ";

    EXPECT_EQ(FormatExchangeLogLine(March5th(), "@RRDT", &answer),
              "2024.03.05 07:08:09 @RRDT -> @RADT  1 ");
    // A null answer leaves out the arrow as well, so a missing answer differs from an empty one.
    EXPECT_EQ(FormatExchangeLogLine(March5th(), "@RRDT", nullptr), "2024.03.05 07:08:09 @RRDT");
}

TEST(ExchangeLogFormatTest, TimeIsLocalTime) {
    // In a POSIX zone string the offset is what must be added to local time to get UTC, so east of
    // Greenwich is negative: 07:08:09 becomes 10:08:09.
    FixedZone moscow("MSK-3");  // three hours east of UTC

    EXPECT_EQ(FormatExchangeLogLine(March5th(), "@IRID", nullptr), "2024.03.05 10:08:09 @IRID");
}

struct MaskCase {
    const char* request;
    const char* logged;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is named by its request
// and not by the raw bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.request;
}

class MaskAccessCodeTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskAccessCodeTest, HidesTheAccessCodeOnly) {
    EXPECT_EQ(MaskAccessCode(GetParam().request), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MaskAccessCodeTest,
    ::testing::Values(
        MaskCase{"@WCAV code,1", "@WCAV ***,1"}, MaskCase{"@CSC1 code,12.5", "@CSC1 ***,12.5"},
        MaskCase{"@MWSW code,3", "@MWSW ***,3"}, MaskCase{"@WCL1 code,1", "@WCL1 ***,1"},
        MaskCase{"@WMMC factory,1", "@WMMC ***,1"}, MaskCase{"@CSMC code,1", "@CSMC ***,1"},
        MaskCase{"@WCP1 code,1.5,2.5,3", "@WCP1 ***,1.5,2.5,3"},
        MaskCase{"@MWSW ,3", "@MWSW ***,3"}, MaskCase{"@WCAV code", "@WCAV ***"},
        MaskCase{"@RRDT", "@RRDT"}, MaskCase{"@IWSW 1", "@IWSW 1"}, MaskCase{"@IRID", "@IRID"},
        MaskCase{"@RRK3", "@RRK3"}, MaskCase{"@MRDF", "@MRDF"},
        // Typed in lower case on the terminal, the code is still an access code.
        MaskCase{"@wcav code,1", "@wcav ***,1"}, MaskCase{"@mwsw code,2", "@mwsw ***,2"},
        // Blanks before the command or as its separator do not hide the code.
        MaskCase{" @WCAV CALIB-PW-555,3", " @WCAV ***,3"},
        MaskCase{"\t @csc1 code,20", "\t @csc1 ***,20"}, MaskCase{"@WCAV\tcode,3", "@WCAV\t***,3"},
        MaskCase{"@WCAV   code,3", "@WCAV ***,3"}, MaskCase{"   ", "   "}, MaskCase{"", ""}));

class ExchangeLogTest : public ScriptedTextLinkTest {
  protected:
    void SetUp() override {
        // A constant time makes whole log lines predictable; without it they would change with
        // each run.
        master_.SetLogTimeSource([] { return March5th(); });
    }
    // TearDown runs before the fixture's members are destroyed, so the log is closed while its
    // temporary folder still exists.
    void TearDown() override { master_.CloseExchangeLog(); }

    std::string LogPath(const char* name = "log.txt") const { return (dir_ / name).string(); }

    static std::string Contents(const std::string& path) { return ReadFile(path); }

    FixedZone utc_{"UTC"};
    TemporaryFolder folder_{"kavrim-exchange-log"};
    // Members are initialised in order of declaration, so this one must stay below folder_.
    const fs::path dir_ = folder_.Path();
};

TEST_F(ExchangeLogTest, EachQueryWritesOneLineWithCrLf) {
    UseLink(Link::kSerial);
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));
    EXPECT_TRUE(master_.IsExchangeLogOn());
    AnswerLine("@RADT 1");
    AnswerLine("@RAXX 2 ");  // wrong prefix: still logged as it came
    std::string value;
    std::string raw;

    EXPECT_TRUE(master_.QueryText("@RRDT", "@RADT", value, false));
    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, false));
    EXPECT_FALSE(master_.QueryText("@WCAV 1234,1", "@RAAV", value, false));  // no answer
    EXPECT_FALSE(master_.QueryRawLine("@IRID", raw));                        // no answer

    EXPECT_EQ(Contents(LogPath()),
              "2024.03.05 07:08:09 @RRDT -> @RADT 1\r\n"
              "2024.03.05 07:08:09 @RRDT -> @RAXX 2 \r\n"
              "2024.03.05 07:08:09 @WCAV ***,1\r\n"
              "2024.03.05 07:08:09 @IRID\r\n");
}

TEST_F(ExchangeLogTest, AnAnswerWhoseFirstByteIsZeroIsLoggedAsAnAnswer) {
    UseLink(Link::kSerial).ReplyWhole(Bytes{0x00, 'x', '\r', '\n'});
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));
    std::string raw;

    EXPECT_TRUE(master_.QueryRawLine("@RRAV", raw));

    EXPECT_EQ(Contents(LogPath()), "2024.03.05 07:08:09 @RRAV -> \r\n");
}

TEST_F(ExchangeLogTest, TimeIsTakenBeforeTheRequestIsSent) {
    UseLink(Link::kSerial);
    master_.SetLogTimeSource([this] { return March5th() + clock_.NowMs() / 1000; });
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));
    std::string value;

    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, true));  // 3.3 s without answer
    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, false));

    EXPECT_EQ(Contents(LogPath()),
              "2024.03.05 07:08:09 @RRDT\r\n"
              "2024.03.05 07:08:12 @RRDT\r\n");
}

TEST_F(ExchangeLogTest, WithoutLinkEveryQueryLogsItsRequest) {
    // UseLink is deliberately not called, so the master has no link at all.
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));
    std::string value;
    std::string raw;
    bool error = false;

    // The final true enables further attempts, yet the log gets one line per query, not one per
    // attempt.
    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, true));
    EXPECT_FALSE(master_.QueryTextOrError("@RRT1", "@RAT1", "@ERT1", value, error, true));
    EXPECT_FALSE(master_.QueryRawLine("@MWSW 1234,2", raw));

    EXPECT_EQ(Contents(LogPath()),
              "2024.03.05 07:08:09 @RRDT\r\n"
              "2024.03.05 07:08:09 @RRT1\r\n"
              "2024.03.05 07:08:09 @MWSW ***,2\r\n");
    EXPECT_EQ(clock_.NowMs(), 0);  // nothing to wait for without a link
}

TEST_F(ExchangeLogTest, OpeningWhileOnKeepsTheFirstFile) {
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath("first.txt")));
    EXPECT_TRUE(master_.OpenExchangeLog(LogPath("second.txt")));
    std::string value;

    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, false));

    EXPECT_EQ(Contents(LogPath("first.txt")), "2024.03.05 07:08:09 @RRDT\r\n");
    EXPECT_FALSE(fs::exists(LogPath("second.txt")));
}

TEST_F(ExchangeLogTest, ClosingStopsTheLogAndClosingAgainDoesNothing) {
    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));
    std::string value;
    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, false));

    master_.CloseExchangeLog();
    master_.CloseExchangeLog();
    EXPECT_FALSE(master_.QueryText("@RRDT", "@RADT", value, false));

    EXPECT_FALSE(master_.IsExchangeLogOn());
    EXPECT_EQ(Contents(LogPath()), "2024.03.05 07:08:09 @RRDT\r\n");
}

TEST_F(ExchangeLogTest, OpeningEmptiesAnOldFile) {
    // The temporary stream is destroyed at the end of this statement, so the old content is on
    // disk before the log opens the file.
    std::ofstream(LogPath()) << "old content\n";

    ASSERT_TRUE(master_.OpenExchangeLog(LogPath()));

    // No query has run yet, so it is the opening itself that empties the file.
    EXPECT_EQ(Contents(LogPath()), "");
}

TEST_F(ExchangeLogTest, FileThatCannotBeCreatedLeavesTheLogOff) {
    // Folders on the path are not created, so a missing parent makes opening fail.
    EXPECT_FALSE(master_.OpenExchangeLog(LogPath("missing-folder/log.txt")));
    EXPECT_FALSE(master_.OpenExchangeLog(dir_.string()));  // a folder, not a file
    EXPECT_FALSE(master_.IsExchangeLogOn());
}

}  // namespace
}  // namespace kavrim::test
