// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "core/calibration/AxisLabelFormat.h"

namespace kavrim {
namespace {

TEST(AxisLabelFormatTest, DecimalsFollowTheStepAndTheWholePartIsGrouped) {
    struct Case {
        double value;
        double step;
        const char* text;
    };
    const Case cases[] = {
        // The three examples of the label rule.
        {18000, 2000, "18'000"},
        {-1234.5, 0.1, "-1'234.5"},
        {-123.5, 0.1, "-123.5"},
        // Decimals switch just above 0.5, 0.05 and 0.005.
        {2.4, 2, "2"},
        {2.4, 0.5, "2.4"},
        {2.44, 0.2, "2.4"},
        {2.44, 0.05, "2.44"},
        {2.444, 0.02, "2.44"},
        {2.444, 0.005, "2.444"},
        {0.0001, 0.001, "0.000"},
        // A step of 6 to 9 in its decade keeps its own last digit, so that neighbouring labels
        // differ (8.96, 8.90, 8.84 rather than 9.0, 8.9, 8.8, 8.8).
        {8.96, 0.06, "8.96"},
        {8.78, 0.06, "8.78"},
        {9.6, 0.6, "9.6"},
        {0.216, 0.009, "0.216"},
        {2.4, 0.3, "2.4"},
        {60, 6, "60"},
        {0.0007, 0.0007, "0.001"},  // three decimals at the most
        // Grouping counts from the decimal point, never puts a mark after the sign.
        {999, 1, "999"},
        {1000, 1, "1'000"},
        {-100000, 10000, "-100'000"},
        {1234567, 10000, "1'234'567"},
        {1234.5678, 0.001, "1'234.568"},
        {0, 1, "0"},
        {-0.3, 0.1, "-0.3"},
        // A sum of steps that misses zero by a hair, or rounds to it, reads as zero.
        {-1e-17, 0.02, "0.00"},
        {-0.0004, 0.001, "0.000"},
        {-0.4, 1, "0"},
        {-0.0, 1, "0"},
        {-0.0006, 0.001, "-0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " step " << c.step);
        EXPECT_EQ(FormatAxisLabel(c.value, c.step), c.text);
    }
}

TEST(AxisLabelFormatTest, GroupingLeavesTextsThatAreNotNumbersAlone) {
    EXPECT_EQ(GroupThousands("nan"), "nan");
    EXPECT_EQ(GroupThousands("-inf"), "-inf");
    EXPECT_EQ(GroupThousands(""), "");
    EXPECT_EQ(GroupThousands("-"), "-");
    EXPECT_EQ(GroupThousands("1234."), "1'234.");
}

}  // namespace
}  // namespace kavrim
