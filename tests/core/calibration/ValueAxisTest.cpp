// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/calibration/StepMultipliers.h"
#include "core/calibration/ValueAxis.h"

namespace kavrim {
namespace {

// The increment is the first value of the current decade: 1 up to 10, then 10 up to 100, then 100.
// The value that ends one decade starts the next, so 10, 100 and 1000 each appear once.
TEST(StepMultipliersTest, EachDecadeGoesInStepsOfItsFirstValue) {
    const std::vector<double> expected = {1,   2,   3,   4,   5,   6,   7,   8,    9,   10,
                                          20,  30,  40,  50,  60,  70,  80,  90,   100, 200,
                                          300, 400, 500, 600, 700, 800, 900, 1000, 2000};
    StepMultipliers multipliers;
    std::vector<double> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Reading comes before advancing, because a new StepMultipliers already stands at 1.
        seen.push_back(multipliers.Value());
        multipliers.Advance();
    }
    EXPECT_EQ(seen, expected);
}

// The limits are exclusive: exactly 1000 still takes step 1, and only something above it, such as
// 1000.5, takes 10. The steps stop at 10000 for large maxima and at 0.001 for maxima of 1 or less,
// negative ones included.
TEST(ValueAxisTest, BaseStepFromTheMaximumStepsAtEachPowerOfTen) {
    struct Case {
        double maximum;
        double step;
    };
    const Case cases[] = {
        {1e9, 10000},    {1'000'000.5, 10000}, {1'000'000, 1000}, {100'000.5, 1000}, {100'000, 100},
        {10'000.5, 100}, {10'000, 10},         {1000.5, 10},      {1000, 1},         {100.5, 1},
        {100, 0.1},      {10.5, 0.1},          {10, 0.01},        {1.5, 0.01},       {1, 0.001},
        {0.5, 0.001},    {-5000, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(BaseStepFromMaximum(c.maximum), c.step);
    }
}

// Truncation alone would put a negative axis minimum above the value. For -3500 and step 2000 the
// quotient -1.75 truncates to -1, one more step down makes -2, and the axis starts at -4000. For
// 0.37 and step 0.1 the quotient 3.7 truncates to 3, giving 0.3.
TEST(ValueAxisTest, AxisMinimumRoundsTowardsZeroAndOneStepLowerWhenNegative) {
    struct Case {
        double minimum;
        double step;
        double axisMinimum;
    };
    const Case cases[] = {
        {3500, 2000, 2000},   {2000, 2000, 2000},   {0, 2000, 0},
        {-1, 2000, -2000},    {-2000, 2000, -4000},  // a negative whole step still goes one lower
        {-3500, 2000, -4000}, {0.37, 0.1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " step " << c.step);
        EXPECT_DOUBLE_EQ(AxisMinimumFor(c.minimum, c.step), c.axisMinimum);
    }
}

// The multiplier applies to the base step, and the axis minimum is worked out anew for each
// candidate. For 3500 to 25000, step 2000 starts at 2000 and reaches only 22000; step 4000 starts
// at 0 and reaches 40000. For -15 to -5, step 1 runs from -16 to -6, which is short of -5, so step
// 2 is taken, running from -16 to 4. Reaching the maximum exactly is enough, as 0 to 20000 shows.
TEST(ValueAxisTest, StepWidensByTheMultipliersUntilTenDivisionsReachTheMaximum) {
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        double baseStep;
        double axisMinimum;
        double step;
    };
    const Case cases[] = {
        {"base step already enough", 3500, 16800, 2000, 2000, 2000},
        {"maximum on the top edge", 0, 20000, 2000, 0, 2000},
        {"second multiplier", 0, 25000, 2000, 0, 4000},
        {"ninth multiplier", 0, 90, 1, 0, 9},
        {"tenth multiplier", 0, 95, 1, 0, 10},
        {"after 10 comes 20, not 11", 0, 101, 1, 0, 20},
        {"after 100 comes 200", 0, 1001, 1, 0, 200},
        {"axis minimum follows the step", 3500, 25000, 2000, 0, 4000},
        {"negative values", -15, -5, 1, -16, 2},
        {"equal values", 7, 7, 0.5, 7, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ValueAxis> axis = FitValueAxis(c.minimum, c.maximum, c.baseStep);
        // The assertion has to stop the test here, because the lines below dereference the
        // optional.
        ASSERT_TRUE(axis);
        EXPECT_DOUBLE_EQ(axis->minimum, c.axisMinimum);
        EXPECT_DOUBLE_EQ(axis->step, c.step);
    }
}

TEST(ValueAxisTest, ExtremeRangesEndWithAnAxisThatHoldsThem) {
    // Held as a double, so the full span of about 6.8e38 stays finite; in float it would overflow.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        double baseStep;
    };
    // At a magnitude of 1e30 neighbouring doubles lie about 1.4e14 apart, so adding or subtracting
    // a step of 0.001 changes nothing and the step has to grow before the axis can move.
    const Case cases[] = {
        {"widest float range from the smallest step", -kFloatMax, kFloatMax, 0.001},
        {"large equal negatives (steps vanish beside them)", -1e30, -1e30, 0.001},
        {"large equal positives", 1e20, 1e20, 0.01},
        {"tiny values", 1e-44, 3e-44, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ValueAxis> axis = FitValueAxis(c.minimum, c.maximum, c.baseStep);
        ASSERT_TRUE(axis);
        // Only the containment is checked, not a particular step, since rounding at these sizes
        // makes exact expectations brittle.
        EXPECT_TRUE(std::isfinite(axis->minimum));
        EXPECT_LE(axis->minimum, c.minimum);
        EXPECT_GE(axis->Top(), c.maximum);
    }
}

// A step of zero is refused along with the non-finite values: no multiplier can widen it, so the
// axis would never reach the maximum.
TEST(ValueAxisTest, NonFiniteInputsGiveNoAxis) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(FitValueAxis(0, kInf, 1));
    EXPECT_FALSE(FitValueAxis(-kInf, 0, 1));
    EXPECT_FALSE(FitValueAxis(kNan, 1, 1));
    EXPECT_FALSE(FitValueAxis(0, kNan, 1));
    EXPECT_FALSE(FitValueAxis(0, 1, 0));
    EXPECT_FALSE(FitValueAxis(0, 1, kNan));
}

// An inner height of 200 pixels: divisions of 20, the middle row 100 pixels below the top.
class CentreValueAxisTest : public testing::Test {
  protected:
    const GraphArea area_ = GraphArea::FromClientSize(506, 206);
};

TEST_F(CentreValueAxisTest, LowersTheAxisWhileTheMiddleSitsMoreThanHalfADivisionLow) {
    struct Case {
        const char* name;
        double minimum;
        double maximum;
        ValueAxis fitted;
        double centredMinimum;
    };
    // Every lowering takes the top down by the same step, so the maximum must still fit
    // afterwards. In the first case the top goes from 22000 to 20000, still above 16800.
    const Case cases[] = {
        // Middle 10150 sits 119 pixels below the top (more than 110): lowered once; then 99.
        {"sensor resistance", 3500, 16800, {2000, 2000}, 0},
        // Middle 7000: 150 pixels, then 130, then exactly 110, which is not more.
        {"lowered twice", 2000, 12000, {2000, 2000}, -2000},
        {"already in the middle", 8000, 12000, {0, 2000}, 0},
        {"sitting high is left alone", 18000, 19000, {0, 2000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ValueAxis centred = CentreValueAxis(c.fitted, c.minimum, c.maximum, area_);
        EXPECT_DOUBLE_EQ(centred.minimum, c.centredMinimum);
        // Centring moves the axis by whole steps and leaves the step itself as fitted.
        EXPECT_DOUBLE_EQ(centred.step, c.fitted.step);
    }
}

TEST_F(CentreValueAxisTest, APaneWithoutHeightStopsWhereTheMaximumWouldLeaveTheAxis) {
    // A client area smaller than its margins has a negative inner height: the middle of these
    // values keeps "sitting low" however far the axis goes down, and only the maximum stops it.
    const GraphArea flat = GraphArea::FromClientSize(4, 4);
    const ValueAxis centred = CentreValueAxis({0, 1}, 5, 5.5, flat);
    // The axis starts as 0 to 10. At -4 its top is 6, still above 5.5; one more step would bring
    // the top to 5 and cut the maximum off.
    EXPECT_DOUBLE_EQ(centred.minimum, -4);
    EXPECT_GT(centred.Top(), 5.5);
}

// The third argument is pixels per unit: 200 pixels over 20000 units is 0.01. Rows grow downwards,
// so a larger value gives a smaller row. For -150 the offset -1.5 truncates to -1, giving row 204,
// where rounding down would give 205.
TEST(ValueAxisTest, RowOfAValueCountsWholePixelsUpFromTheBottom) {
    const GraphRect inner{3, 3, 503, 203};
    EXPECT_EQ(AxisY(0, 0, 0.01, inner), 203);
    EXPECT_EQ(AxisY(10150, 0, 0.01, inner), 203 - 101);  // 101.5 truncated
    EXPECT_EQ(AxisY(20000, 0, 0.01, inner), 3);
    EXPECT_EQ(AxisY(-150, 0, 0.01, inner), 203 + 1);  // truncation goes towards zero
}

}  // namespace
}  // namespace kavrim
