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
        {2.4, 0.6, "2"},
        {2.4, 0.5, "2.4"},
        {2.44, 0.06, "2.4"},
        {2.44, 0.05, "2.44"},
        {2.444, 0.006, "2.44"},
        {2.444, 0.005, "2.444"},
        {0.0001, 0.001, "0.000"},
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
