// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "core/calibration/GraphSeries.h"
#include "core/calibration/GraphSeriesTable.h"

namespace kavrim {
namespace {

using test::PointsOf;
using test::Ramp;

// Checks how one measurement series becomes a drawable graph: its value range, axis step, eleven
// labels and legend. The tests build a point list with one slot filled, run it through the
// fixture's Compute on a fixed area, and inspect the returned GraphSeries. The drawn flag is
// asserted first where a graph is expected, because the other results are only meaningful then.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Inner rectangle 500 x 200 pixels.
class GraphSeriesTest : public testing::Test {
  protected:
    // The id picks both the point slot and the scaling and legend rules, so the points passed in
    // must have that same slot filled.
    GraphSeries Compute(int id, const SensorCalibrationLoopMeasurements& points,
                        std::string_view title = {}) const {
        return ComputeGraphSeries(id, points, area_, title);
    }

    // The inner height of 200 pixels enters the expected scale: an axis of 20000 units gives 200 /
    // 20000 = 0.01 pixels per unit. Another client size would change that number.
    const GraphArea area_ = GraphArea::FromClientSize(506, 206);
};

// The values spread over 16800 - 3500 = 13300. Ten steps of 1000 cover only 10000, while ten of
// 2000 cover 20000, so the axis runs from 0 to 20000.
TEST_F(GraphSeriesTest, SensorResistanceIsScaledInStepsOf2000AndCentredOnce) {
    const GraphSeries series = Compute(4, PointsOf(4, Ramp(10, 3500, 16800)));
    ASSERT_TRUE(series.drawn);
    EXPECT_DOUBLE_EQ(series.minimum, 3500);
    EXPECT_DOUBLE_EQ(series.maximum, 16800);
    EXPECT_DOUBLE_EQ(series.step, 2000);
    EXPECT_DOUBLE_EQ(series.axisMinimum, 0);
    EXPECT_DOUBLE_EQ(series.pixelsPerUnit, 0.01);
    // Labels run from the top of the axis down, so index 0 is the largest value and index 10 is
    // the axis minimum. Thousands are separated by an apostrophe.
    const std::array<std::string, kAxisLabelCount> texts = {"20'000", "18'000", "16'000", "14'000",
                                                            "12'000", "10'000", "8'000",  "6'000",
                                                            "4'000",  "2'000",  "0"};
    EXPECT_EQ(series.labelTexts, texts);
    EXPECT_DOUBLE_EQ(series.labelValues[0], 20000);
    EXPECT_DOUBLE_EQ(series.labelValues[10], 0);
    EXPECT_EQ(series.legend, "Rдатч");
}

// A range needs two values that are both valid and finite. A point that is marked valid but holds
// NaN or infinity does not count towards the two.
TEST_F(GraphSeriesTest, FewerThanTwoValidValuesDrawNothing) {
    struct Case {
        const char* name;
        std::vector<std::optional<float>> values;
    };
    const Case cases[] = {
        {"no points", {}},
        {"one valid point among invalid ones", {std::nullopt, 5.0f, std::nullopt}},
        {"one finite value beside NaN and infinity", {kNan, 5.0f, kInf, -kInf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphSeries series = Compute(2, PointsOf(2, c.values));
        EXPECT_FALSE(series.drawn);
        EXPECT_EQ(series.legend, "");
    }
}

TEST_F(GraphSeriesTest, IdsOutsideThePointSlotsDrawNothing) {
    // Slot 0 holds five good values, so an id outside the range that was wrongly clamped to 0
    // would draw and fail the test.
    const SensorCalibrationLoopMeasurements points = PointsOf(0, Ramp(5, 1, 2));
    for (const int id : {kNoGraphSeries, -7, kGraphSeriesCount, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Compute(id, points).drawn);
    }
}

// Counts the characters after the decimal point, or 0 without one: "0.66" has size 4 and its point
// at 1, giving 2, while "20'000" gives 0.
std::size_t DecimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

TEST_F(GraphSeriesTest, StepComesFromTheTableOrFromTheMaximumAndSetsTheDecimals) {
    struct Case {
        const char* name;
        int id;
        float first;
        float last;
        double step;
        std::size_t decimals;
    };
    // The 0.05 step misses by float rounding alone: ten steps cover 0.5, but 0.6f - 0.1f is about
    // 0.50000002 when taken in double.
    const Case cases[] = {
        {"heater resistance, table step 0.01", 8, 1.00f, 1.05f, 0.01, 2},
        {"heater power, table step 0.001", 15, 0.100f, 0.105f, 0.001, 3},
        {"heater temperature, table step 0.2", 3, 400.0f, 401.0f, 0.2, 1},
        {"converter value, table step 1", 1, 30000.0f, 30005.0f, 1, 0},
        // From the maximum 16800 the base step is 10; 1000 does not reach, 2000 does.
        {"concentration, from the maximum", 0, 3500.0f, 16800.0f, 2000, 0},
        // From the maximum 0.6 the base step is 0.001; 0.05 falls just short, 0.06 reaches, and
        // its labels keep two decimals (0.66, 0.60, 0.54 rather than 0.7, 0.6, 0.5, 0.5).
        {"channel reading, from the maximum", 20, 0.1f, 0.6f, 0.06, 2},
        {"environment value, from the maximum", 34, 99.0f, 101.0f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphSeries series = Compute(c.id, PointsOf(c.id, Ramp(10, c.first, c.last)));
        ASSERT_TRUE(series.drawn);
        // The tolerance is relative to the step, because steps such as 0.06 have no exact binary
        // form and the sizes here range from 0.001 to 2000.
        EXPECT_NEAR(series.step, c.step, c.step * 1e-9);
        // Each label is checked, not just one, so a label that lost its trailing zero, "0.6" for
        // "0.60", would be caught.
        for (const std::string& text : series.labelTexts) {
            EXPECT_EQ(DecimalsOf(text), c.decimals) << text;
        }
    }
}

TEST_F(GraphSeriesTest, LegendNamesTheSeriesAndTheChannelsNameThePane) {
    struct Case {
        int id;
        const char* title;
        const char* legend;
    };
    // Ids 20 and 31 give channels 1 and 12, so the channel number is the id minus 19. Only the
    // channels add the title, after a colon and only when it is not empty; id 0 ignores it.
    const Case cases[] = {
        {0, "", "C"},
        {0, "CH4, %НКПР", "C"},
        {19, "", "ADCусил"},
        {20, "", "Канал 1"},
        {20, "CH4, %НКПР", "Канал 1: CH4, %НКПР"},
        {31, "O2, %", "Канал 12: O2, %"},
        {32, "CH4, %НКПР", ""},
        {38, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const GraphSeries series = Compute(c.id, PointsOf(c.id, Ramp(3, 1, 2)), c.title);
        // An undrawn series has an empty legend too, so this must hold before the empty legends of
        // 32 and 38 prove anything.
        ASSERT_TRUE(series.drawn);
        EXPECT_EQ(series.legend, c.legend);
    }
}

TEST_F(GraphSeriesTest, NonFiniteValuesAreLeftOut) {
    // NaN comes first on purpose: a minimum and maximum seeded with it would never be replaced,
    // since comparisons with NaN are false. The two finite values left are just enough to draw.
    const GraphSeries series = Compute(5, PointsOf(5, {kNan, 5.0f, kInf, 7.0f, -kInf}));
    ASSERT_TRUE(series.drawn);
    EXPECT_DOUBLE_EQ(series.minimum, 5);
    EXPECT_DOUBLE_EQ(series.maximum, 7);
}

// The spread is twice the largest float, which is infinity in float arithmetic but fits easily in
// a double.
TEST_F(GraphSeriesTest, TheWidestFloatRangeStillGivesFiniteLabels) {
    const float most = std::numeric_limits<float>::max();
    const GraphSeries series = Compute(0, PointsOf(0, {-most, most}));
    ASSERT_TRUE(series.drawn);
    EXPECT_LE(series.axisMinimum, -most);
    EXPECT_GE(series.labelValues[0], most);
    for (const std::string& text : series.labelTexts) {
        // Only digits, the minus sign and the separator may appear, so "inf", "nan" or an exponent
        // such as "e+38" would fail.
        EXPECT_EQ(text.find_first_not_of("-0123456789'"), std::string::npos) << text;
    }
}

TEST_F(GraphSeriesTest, BatteryStateAndChargeAreReadAsTheIntegersTheyHold) {
    SensorCalibrationLoopMeasurements points;
    for (const int charge : {40, 60}) {
        SensorCalibrationLoopMeasurementsPoint point;
        // PointsOf stores floats, so the points are built by hand here. The bits of the integer 40
        // taken as a float would be a tiny number near zero, not 40.
        point.SetInteger(kPointBatteryCharge, charge);
        points.Append(point);
    }
    const GraphSeries series = Compute(kPointBatteryCharge, points);
    ASSERT_TRUE(series.drawn);
    EXPECT_DOUBLE_EQ(series.minimum, 40);
    EXPECT_DOUBLE_EQ(series.maximum, 60);
}

}  // namespace
}  // namespace kavrim
