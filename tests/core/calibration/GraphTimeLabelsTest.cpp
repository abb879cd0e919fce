// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CaseName.h"
#include "core/calibration/GraphTimeLabels.h"

namespace kavrim {
namespace {

using test::PrintTo;

struct TimeLabelCase {
    std::string name;
    std::size_t points;
    int timeStep;
    int innerWidth;
    std::int64_t pointsPerLabel;  // when there are labels
    std::vector<std::string> texts;
};

class GraphTimeLabelsTest : public testing::TestWithParam<TimeLabelCase> {};

TEST_P(GraphTimeLabelsTest, CountSpacingAndTexts) {
    const TimeLabelCase& c = GetParam();
    const GraphRect inner{3, 3, 3 + c.innerWidth, 203};
    const GraphTimeLabels labels = ComputeGraphTimeLabels(c.points, c.timeStep, inner);
    EXPECT_EQ(labels.texts, c.texts);
    EXPECT_EQ(labels.positions.size(), labels.texts.size());
    if (!c.texts.empty()) {
        EXPECT_EQ(labels.pointsPerLabel, c.pointsPerLabel);
        EXPECT_EQ(labels.timePerLabel, c.pointsPerLabel * c.timeStep);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphTimeLabelsTest,
    testing::Values(
        // Room for 4 labels 5 pixels apart: 101 points / 30 = 3 labels, 150 pixels apart.
        TimeLabelCase{"InternalLogIn10msSteps", 101, 10, 500, 30, {"300мс", "600мс", "900мс"}},
        TimeLabelCase{"WholeSecondsIn100msSteps", 101, 100, 500, 30, {"3с", "6с", "9с"}},
        // Labels at every 7th of 64 points: 9 fit, and 7 intervals of 1000/63 pixels pass 100.
        TimeLabelCase{"CountAndSpacingMeetAtOnce",
                      64,
                      1000,
                      1000,
                      7,
                      {"7с", "14с", "21с", "28с", "35с", "42с", "49с", "56с", "63с"}},
        TimeLabelCase{"SecondsOnlyWhenEveryLabelIsWhole",
                      64,
                      150,
                      1000,
                      7,
                      {"1050мс", "2100мс", "3150мс", "4200мс", "5250мс", "6300мс", "7350мс",
                       "8400мс", "9450мс"}},
        // Ten points span 9/63 of the width: no multiple reaches 100 pixels before the count
        // runs out.
        TimeLabelCase{"ShortListHasNoRoomForALabel", 10, 10, 500, 0, {}},
        TimeLabelCase{"WidthBelow200", 101, 10, 199, 0, {}},
        TimeLabelCase{"Width200HoldsOneLabel", 101, 10, 200, 60, {"600мс"}},
        TimeLabelCase{"NoTimeStep", 101, -1, 500, 0, {}},
        TimeLabelCase{"ZeroTimeStep", 101, 0, 500, 0, {}},
        TimeLabelCase{"SinglePoint", 1, 10, 500, 0, {}},
        TimeLabelCase{"LargeTimeStepDoesNotOverflow",
                      101,
                      2'000'000'000,
                      500,
                      30,
                      {"60000000с", "120000000с", "180000000с"}}),
    test::CaseName{});

TEST(GraphTimeLabelsPositionTest, LabelsStandAtWholePixelsFromTheInnerLeftEdge) {
    // 101 points over 500 pixels: 5 pixels a point, a label every 30 points.
    const GraphTimeLabels labels = ComputeGraphTimeLabels(101, 10, {3, 3, 503, 203});
    EXPECT_EQ(labels.positions, (std::vector<int>{153, 303, 453}));

    // 64 points over 1000 pixels: 1000/63 pixels a point, a label every 7 points (111.1 px).
    const GraphTimeLabels fractional = ComputeGraphTimeLabels(64, 1000, {3, 3, 1003, 203});
    ASSERT_EQ(fractional.positions.size(), 9u);
    EXPECT_EQ(fractional.positions[0], 114);
    EXPECT_EQ(fractional.positions[1], 225);
    EXPECT_EQ(fractional.positions[2], 336);
}

}  // namespace
}  // namespace kavrim
