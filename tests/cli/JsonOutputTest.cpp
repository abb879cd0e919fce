// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "cli/JsonOutput.h"

namespace kavrim::cli {
namespace {

// Sets TZ for one test and puts it back.
class TimeZone {
  public:
    // The old value is copied before setenv runs, because the pointer getenv returns may stop
    // being valid once the variable changes.
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own parsed copy of the zone; tzset makes it read TZ again, so
        // conversions that follow use the new zone.
        tzset();
    }
    ~TimeZone() {
        if (old_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", old_.c_str(), 1);
        }
        tzset();
    }
    // A copy would restore TZ a second time, possibly in the middle of another case.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::string old_;
};

struct TimeCase {
    const char* zone;
    std::time_t seconds;
    const char* expected;
};

TEST(CliJsonOutput, TimesCarryTheirOffset) {
    // POSIX zone strings count westward: MSK-3 is three hours ahead of UTC, so 14:05:09 becomes
    // 17:05:09+03:00, and NST+3:30 is behind, giving 10:35:09-03:30.
    const TimeCase cases[] = {
        {"UTC0", 1709301909, "2024-03-01T14:05:09+00:00"},
        {"MSK-3", 1709301909, "2024-03-01T17:05:09+03:00"},
        {"NST+3:30", 1709301909, "2024-03-01T10:35:09-03:30"},
        {"UTC0", 0, "1970-01-01T00:00:00+00:00"},
    };
    for (const TimeCase& c : cases) {
        const TimeZone zone(c.zone);
        EXPECT_EQ(IsoTime(c.seconds), c.expected) << c.zone;
        EXPECT_EQ(TimeJson(c.seconds), Json(c.expected)) << c.zone;
    }
}

TEST(CliJsonOutput, NumbersStayNumbersAndNonNumbersAreNull) {
    EXPECT_EQ(NumberJson(1.5).dump(), "1.5");
    EXPECT_EQ(NumberJson(-0.25).dump(), "-0.25");
    // JSON has no literal for NaN or the infinities.
    EXPECT_TRUE(NumberJson(std::nan("")).is_null());
    EXPECT_TRUE(NumberJson(std::numeric_limits<double>::infinity()).is_null());
    EXPECT_TRUE(NumberJson(-std::numeric_limits<double>::infinity()).is_null());
}

TEST(CliJsonOutput, JsonLinesAreOneCompactLineEach) {
    std::ostringstream out;
    PrintJsonLine(out, Json{{"a", 1}, {"b", {1, 2}}});
    PrintJsonLine(out, Json{{"text", "две\nстроки"}});
    // The line break inside the text comes out as a backslash and an n, so a real line break only
    // ever ends a record.
    EXPECT_EQ(out.str(), "{\"a\":1,\"b\":[1,2]}\n{\"text\":\"две\\nстроки\"}\n");
}

}  // namespace
}  // namespace kavrim::cli
