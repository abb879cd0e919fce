// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GraphTestSupport.h"
#include "core/calibration/GraphModel.h"

namespace kavrim {
namespace {

using test::AddSeries;
using test::FixedWidthMeasurer;
using test::Ramp;

// The four label colours differ from each other and from the greys, which lets TextsIn tell whose
// text a step is.
constexpr RgbColour kSlotLabel[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 0, 200}};
constexpr RgbColour kSlotCurve[] = {
    {255, 100, 100}, {100, 255, 100}, {100, 100, 255}, {255, 100, 255}};
// Frame, time texts and, in single-colour style, all labels and legends.
constexpr RgbColour kGrey{64, 64, 64};
constexpr RgbColour kLightGrey{128, 128, 128};
// Shared by the horizontal grid rows and the vertical time marks, so tests tell these apart by
// position in the list, not by colour.
constexpr RgbColour kGridGrey{196, 196, 196};
constexpr RgbColour kWhite{255, 255, 255};

// Collects the steps of one alternative of the variant and keeps their painting order. Tests rely
// on that order when they index the result, for example `lines[9]` for the first time mark after
// nine grid rows.
template <typename Step>
std::vector<Step> StepsOf(const GraphPicture& picture) {
    std::vector<Step> steps;
    for (const GraphPictureStep& step : picture.steps) {
        if (const Step* wanted = std::get_if<Step>(&step)) {
            steps.push_back(*wanted);
        }
    }
    return steps;
}

// With the slot colours this yields one slot's texts: its nine grid labels from the top down, then
// its legend entry at index 9 if it has one.
std::vector<GraphText> TextsIn(const GraphPicture& picture, RgbColour colour) {
    std::vector<GraphText> texts;
    for (const GraphText& text : StepsOf<GraphText>(picture)) {
        if (text.colour == colour) {
            texts.push_back(text);
        }
    }
    return texts;
}

// One letter per step, to compare the painting order: Fill, Line, Text, Polyline, fRame.
std::string Kinds(const GraphPicture& picture) {
    std::string kinds;
    for (const GraphPictureStep& step : picture.steps) {
        // The letter is chosen by the position of the step's type in the variant, so reordering
        // the alternatives of GraphPictureStep changes these strings even when the painting is the
        // same.
        kinds += "FLTPR"[step.index()];
    }
    return kinds;
}

std::string Repeat(std::string_view part, int times) {
    std::string whole;
    for (int i = 0; i < times; ++i) {
        whole += part;
    }
    return whole;
}

// A pane whose inner rectangle is 630 x 200 pixels from (3, 3): a point every 10 pixels for
// short lists, grid rows every 20 pixels.
class GraphPictureTest : public testing::Test {
  protected:
    // A margin of 3 pixels on each side is taken off: 636 - 6 = 630 and 206 - 6 = 200.
    GraphPictureTest() { model_.SetClientSize(636, 206); }

    // Runs the model in the order it needs: series first, then Recompute, then the picture. A
    // `timeStep` of -1 means no time step and gives no time marks. Tests that draw more than once
    // take the steps out with StepsOf before the next call.
    const GraphPicture& Draw(const GraphModel::SlotIds& ids, int timeStep = -1) {
        model_.SetSeries(ids, timeStep);
        model_.Recompute(measurer_);
        return model_.Picture();
    }

    GraphModel model_;
    FixedWidthMeasurer measurer_;
};

TEST_F(GraphPictureTest, AnEmptyPaneIsBackgroundGridAndFrame) {
    const GraphPicture& picture = Draw({-1, -1, -1, -1});
    std::vector<GraphPictureStep> expected = {GraphFill{{0, 0, 636, 206}, kWhite}};
    // Ten axis steps of 20 pixels give nine inner rows, from 23 to 183. The edges at 3 and 203 get
    // no grid line, as the frame runs there.
    for (int row = 23; row <= 183; row += 20) {
        expected.emplace_back(GraphLine{{3, row}, {633, row}, kGridGrey, GraphPenStyle::kDotted});
    }
    expected.emplace_back(GraphFrame{{3, 3, 633, 203}, kGrey});
    // Compares the whole list, so an extra step or a changed order fails too.
    EXPECT_EQ(picture.steps, expected);
    EXPECT_EQ(picture.width, 636);
    EXPECT_EQ(picture.height, 206);
}

TEST_F(GraphPictureTest, StepsComeInPaintingOrder) {
    model_.SetClientSize(506, 206);
    AddSeries(model_.Points(), 4, Ramp(101, 3500, 16800));
    const GraphPicture& picture = Draw({4, -1, -1, -1}, 10);
    // Background; nine grid rows with a label each but the first, whose label would touch the
    // legend; three time marks with their texts; one legend entry; one curve; the frame.
    EXPECT_EQ(Kinds(picture), "FL" + Repeat("LT", 8) + Repeat("LT", 3) + "T" + "P" + "R");
}

TEST_F(GraphPictureTest, EachSlotLabelsTheGridRowsFromItsOwnCorner) {
    AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
    const GraphPicture& picture = Draw({4, 4, 4, 4});
    // Two labels of an edge (one above its row, one below the row before) need 24 pixels of
    // the 20 between rows: every second row is labelled. Row 2 is at y = 43; its label
    // "16'000" is 36 x 11 pixels.
    const GraphPoint corners[] = {{6, 31}, {6, 44}, {594, 31}, {594, 44}};
    for (int slot = 0; slot < kGraphSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        const std::vector<GraphText> texts = TextsIn(picture, kSlotLabel[slot]);
        // Four labels and the legend entry.
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[0].topLeft, corners[slot]);
        EXPECT_EQ(texts[0].text, "16'000");
        EXPECT_EQ(texts[0].font, GraphFont::kNormal);
    }
}

TEST_F(GraphPictureTest, SensorResistanceLabelsReadDownFromTheTopInStepsOf2000) {
    AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
    const GraphPicture& picture = Draw({4, -1, -1, -1});
    std::vector<std::string> labels;
    for (const GraphText& text : TextsIn(picture, kSlotLabel[0])) {
        labels.push_back(text.text);
    }
    // The first, "18'000", would reach into the legend "Rдатч" at (40, 5).
    const std::vector<std::string> expected = {"16'000", "14'000", "12'000", "10'000", "8'000",
                                               "6'000",  "4'000",  "2'000",  "Rдатч"};
    EXPECT_EQ(labels, expected);
}

TEST_F(GraphPictureTest, ASlotWithOneValidValueIsLeftOutAndTheOthersKeepTheirPlaces) {
    AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
    AddSeries(model_.Points(), 5, {std::nullopt, std::nullopt, 2.5f});
    const GraphPicture& picture = Draw({4, 5, 4, -1});

    EXPECT_TRUE(TextsIn(picture, kSlotLabel[1]).empty());
    const std::vector<GraphText> left = TextsIn(picture, kSlotLabel[0]);
    const std::vector<GraphText> right = TextsIn(picture, kSlotLabel[2]);
    // The left label of the first row would reach into the legend; the right one stays.
    ASSERT_EQ(left.size(), 9u);
    ASSERT_EQ(right.size(), 10u);
    EXPECT_EQ(left[0].topLeft, (GraphPoint{6, 31}));
    EXPECT_EQ(right[0].topLeft, (GraphPoint{594, 11}));
    // The legend closes up: slot 2 follows slot 0 directly ("Rдатч" is 30 pixels wide).
    EXPECT_EQ(left[8].topLeft, (GraphPoint{40, 5}));
    EXPECT_EQ(right[9].topLeft, (GraphPoint{76, 5}));

    const std::vector<GraphPolyline> curves = StepsOf<GraphPolyline>(picture);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].colour, kSlotCurve[0]);
    EXPECT_EQ(curves[1].colour, kSlotCurve[2]);
}

TEST_F(GraphPictureTest, ASeriesWithoutLegendTextStillTakesItsGapInTheLegendLine) {
    AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
    AddSeries(model_.Points(), 32, Ramp(10, 20, 25));
    AddSeries(model_.Points(), 0, Ramp(10, 1, 2));
    const GraphPicture& picture = Draw({4, 32, 0, -1});
    const std::vector<GraphText> legend = [&] {
        std::vector<GraphText> atTop;
        // Only legend entries have their top at y = 5; the highest grid label starts at 11.
        for (const GraphText& text : StepsOf<GraphText>(picture)) {
            if (text.topLeft.y == 5) {
                atTop.push_back(text);
            }
        }
        return atTop;
    }();
    // 40 + 30 + 6 for "Rдатч", then 0 + 6 for the empty entry of slot 1.
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_EQ(legend[0], (GraphText{{40, 5}, "Rдатч", GraphFont::kNormal, kSlotLabel[0]}));
    EXPECT_EQ(legend[1], (GraphText{{82, 5}, "C", GraphFont::kNormal, kSlotLabel[2]}));
}

// Up to 64 points the spacing is that of 64 points, which have 63 gaps: 630 / 63 = 10 pixels. Ten
// points have nine gaps and so end at 3 + 90 = 93. Heights are taken from the bottom edge: 203 -
// 35 = 168 and 203 - 168 = 35.
TEST_F(GraphPictureTest, TenPointsCoverNineSixtyThirdsOfTheWidth) {
    AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
    const std::vector<GraphPolyline> curves = StepsOf<GraphPolyline>(Draw({4, -1, -1, -1}));
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<GraphPoint>& line = curves[0].points;
    ASSERT_EQ(line.size(), 10u);
    // Axis 0 .. 20000 over 200 pixels: 3500 is 35 pixels up from the bottom, 16800 is 168.
    EXPECT_EQ(line.front(), (GraphPoint{3, 168}));
    EXPECT_EQ(line.back(), (GraphPoint{3 + 90, 35}));
    EXPECT_EQ(curves[0].penWidth, 2);
    EXPECT_EQ(curves[0].colour, kSlotCurve[0]);
}

TEST_F(GraphPictureTest, SixtyFourPointsFillTheWidth) {
    AddSeries(model_.Points(), 4, Ramp(64, 3500, 16800));
    const std::vector<GraphPolyline> curves = StepsOf<GraphPolyline>(Draw({4, -1, -1, -1}));
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(curves[0].points.front().x, 3);
    EXPECT_EQ(curves[0].points.back().x, 633);
}

// A trend of a few values (a sensor's sensitivity over its calibrations) spreads them.
TEST_F(GraphPictureTest, SpreadPointsFillTheWidthHoweverFew) {
    AddSeries(model_.Points(), 4, Ramp(3, 3500, 16800));
    model_.SetSpreadPoints(true);
    const std::vector<GraphPolyline> curves = StepsOf<GraphPolyline>(Draw({4, -1, -1, -1}));
    ASSERT_EQ(curves.size(), 1u);
    ASSERT_EQ(curves[0].points.size(), 3u);
    EXPECT_EQ(curves[0].points[0].x, 3);
    EXPECT_EQ(curves[0].points[1].x, 3 + 315);
    EXPECT_EQ(curves[0].points[2].x, 633);
}

// Point i lies at x = 3 + 10 * i, and a missing value keeps its place. With point 2 missing, the
// second piece therefore starts at 33, not at 23. A valid point with no valid neighbour gives no
// polyline at all.
TEST_F(GraphPictureTest, PointsWithoutAValueBreakTheCurve) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<std::optional<float>> values;
        std::vector<std::vector<int>> piecesByX;
    };
    const Case cases[] = {
        {"unbroken", {1, 2, 3, 4}, {{3, 13, 23, 33}}},
        {"invalid point in the middle", {1, 2, std::nullopt, 3, 4}, {{3, 13}, {33, 43}}},
        {"NaN in the middle", {1, 2, kNan, 3, 4}, {{3, 13}, {33, 43}}},
        {"lone valid points draw nothing", {1, std::nullopt, 2, std::nullopt, 3, 4}, {{43, 53}}},
        {"invalid at both ends", {std::nullopt, 1, 2, std::nullopt}, {{13, 23}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AddSeries keeps the points already in the list and writes only the values given. Without
        // this, point 2 would still hold 3 from the first case and the gap of the second case
        // would vanish.
        model_.Points().Clear();
        AddSeries(model_.Points(), 9, c.values);
        std::vector<std::vector<int>> pieces;
        for (const GraphPolyline& curve : StepsOf<GraphPolyline>(Draw({9, -1, -1, -1}))) {
            std::vector<int> xs;
            for (const GraphPoint& point : curve.points) {
                xs.push_back(point.x);
            }
            pieces.push_back(xs);
        }
        EXPECT_EQ(pieces, c.piecesByX);
    }
}

TEST_F(GraphPictureTest, SingleColourStyleIsGreyWithABoldLegend) {
    model_.SetSingleColour(true);
    model_.SetPaneTitle("CH4, %НКПР");
    AddSeries(model_.Points(), 20, Ramp(10, 1, 2));
    AddSeries(model_.Points(), 21, Ramp(10, 10, 30));
    const GraphPicture& picture = Draw({20, 21, -1, -1});

    const std::vector<GraphText> texts = StepsOf<GraphText>(picture);
    // Both slots label the left edge: every second row.
    ASSERT_EQ(texts.size(), 4u * 2 + 2);
    for (const GraphText& text : texts) {
        EXPECT_EQ(text.colour, kGrey) << text.text;
    }
    // "Канал 1: CH4, %НКПР" is 19 characters, 7 pixels each in bold.
    EXPECT_EQ(texts[8], (GraphText{{40, 5}, "Канал 1: CH4, %НКПР", GraphFont::kBold, kGrey}));
    EXPECT_EQ(texts[9],
              (GraphText{{40 + 133 + 6, 5}, "Канал 2: CH4, %НКПР", GraphFont::kBold, kGrey}));
    for (const GraphPolyline& curve : StepsOf<GraphPolyline>(picture)) {
        EXPECT_EQ(curve.colour, kLightGrey);
    }
    EXPECT_EQ(StepsOf<GraphFrame>(picture).at(0).colour, kGrey);
}

// Low panes (a laptop screen at 125 %) label fewer rows: no two labels overlap, none reaches
// into the legend line (nor stands beside the title on it) or out of the frame, and a pane with
// room for none has none.
TEST_F(GraphPictureTest, LowPanesLabelFewerRowsAndNoLabelTouchesAnother) {
    const struct {
        int height;
        GraphModel::SlotIds ids;
        std::size_t labels;  // of all slots
    } cases[] = {
        {206, {4, -1, -1, -1}, 8}, {110, {4, -1, -1, -1}, 3}, {110, {4, 4, -1, -1}, 2},
        {110, {4, 4, 4, 4}, 4},    {60, {4, -1, -1, -1}, 1},  {40, {4, 4, -1, -1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        model_.SetClientSize(636, c.height);
        model_.Points().Clear();
        AddSeries(model_.Points(), 4, Ramp(10, 3500, 16800));
        const GraphPicture& picture = Draw(c.ids);
        std::vector<GraphRect> labels;
        std::vector<GraphRect> legend;
        for (const GraphText& text : StepsOf<GraphText>(picture)) {
            const TextExtent extent = measurer_.Measure(text.text, text.font);
            const GraphRect box{text.topLeft.x, text.topLeft.y, text.topLeft.x + extent.width,
                                text.topLeft.y + extent.height};
            (text.topLeft.y == 5 ? legend : labels).push_back(box);
        }
        EXPECT_EQ(labels.size(), c.labels);
        const auto overlap = [](const GraphRect& a, const GraphRect& b) {
            return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
        };
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_GT(labels[i].top, 3);
            EXPECT_LT(labels[i].bottom, c.height - 3);
            for (std::size_t j = i + 1; j < labels.size(); ++j) {
                EXPECT_FALSE(overlap(labels[i], labels[j])) << i << " " << j;
            }
            for (const GraphRect& entry : legend) {
                EXPECT_FALSE(overlap(labels[i], entry)) << i;
            }
            // Nor beside the title on its line.
            if (!legend.empty() && labels[i].left < legend.front().left) {
                EXPECT_GT(labels[i].top, legend.front().bottom) << i;
            }
        }
    }
}

// The inner width is 500, so 101 points lie 5 pixels apart. A mark every 300 ms is 30 points of 10
// ms, or 150 pixels: 153, 303 and 453; the next would fall outside the pane. The text starts 2
// pixels right of its line and ends 2 above the bottom: 203 - 2 - 11 = 190.
TEST_F(GraphPictureTest, TimeMarksAreDottedLinesWithTheTimeAboveTheBottomEdge) {
    model_.SetClientSize(506, 206);
    AddSeries(model_.Points(), 4, Ramp(101, 3500, 16800));
    const GraphPicture& picture = Draw({4, -1, -1, -1}, 10);
    const std::vector<GraphLine> lines = StepsOf<GraphLine>(picture);
    ASSERT_EQ(lines.size(), 9u + 3);
    EXPECT_EQ(lines[9], (GraphLine{{153, 3}, {153, 203}, kGridGrey, GraphPenStyle::kDotted}));
    EXPECT_EQ(lines[11], (GraphLine{{453, 3}, {453, 203}, kGridGrey, GraphPenStyle::kDotted}));
    const std::vector<GraphText> marks = TextsIn(picture, kGrey);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], (GraphText{{155, 190}, "300мс", GraphFont::kNormal, kGrey}));
    EXPECT_EQ(marks[2].text, "900мс");
}

// Nine lines are the grid rows alone. The second drawing has a time step but an inner width of
// only 199 pixels.
TEST_F(GraphPictureTest, NarrowPanesAndMissingTimeStepsHaveNoTimeMarks) {
    AddSeries(model_.Points(), 4, Ramp(101, 3500, 16800));
    EXPECT_EQ(StepsOf<GraphLine>(Draw({4, -1, -1, -1}, -1)).size(), 9u);
    model_.SetClientSize(205, 206);
    EXPECT_EQ(StepsOf<GraphLine>(Draw({4, -1, -1, -1}, 10)).size(), 9u);
}

// Any font the window layer measures: `width` pixels a character (one more in bold), `height`
// high.
class SizedMeasurer : public GraphTextMeasurer {
  public:
    SizedMeasurer(int width, int height) : width_(width), height_(height) {}
    TextExtent Measure(std::string_view text, GraphFont font) const override {
        const int bold = font == GraphFont::kBold ? 1 : 0;
        return {static_cast<int>(test::CodePoints(text)) * (width_ + bold), height_};
    }

  private:
    int width_;
    int height_;
};

// Each text of a picture that reaches into or past the frame, and each line that leaves it.
std::vector<std::string> OutOfFrame(const GraphPicture& picture, const GraphRect& inner,
                                    const GraphTextMeasurer& measurer) {
    std::vector<std::string> out;
    for (const GraphText& text : StepsOf<GraphText>(picture)) {
        const TextExtent extent = measurer.Measure(text.text, text.font);
        if (text.topLeft.x <= inner.left || text.topLeft.y <= inner.top ||
            text.topLeft.x + extent.width >= inner.right ||
            text.topLeft.y + extent.height >= inner.bottom) {
            out.push_back(text.text);
        }
    }
    for (const GraphLine& line : StepsOf<GraphLine>(picture)) {
        for (const GraphPoint end : {line.from, line.to}) {
            if (end.x < inner.left || end.x > inner.right || end.y < inner.top ||
                end.y > inner.bottom) {
                out.push_back("a line to x " + std::to_string(end.x));
            }
        }
    }
    return out;
}

// Whatever the pane's size and font, every text lies wholly inside the frame (value labels,
// time marks and legend alike) and every line within it: what would reach past it is left out
// rather than cut by the pane's edge. The last time mark of 64 or 100 points stands on the right
// edge or past it; the sizes include the panes of a 1366 x 768 screen at 125 % and panes too
// small for any text.
TEST(GraphPictureFit, EveryTextLiesWhollyInsideTheFrameAtAnySizeAndFont) {
    const SizedMeasurer fonts[] = {{6, 11}, {7, 13}, {9, 17}};
    const std::pair<int, int> sizes[] = {{636, 206}, {628, 163}, {996, 206}, {315, 109},
                                         {200, 60},  {120, 40},  {60, 30},   {12, 12}};
    const GraphModel::SlotIds slotChoices[] = {{4, -1, -1, -1}, {4, 3, 20, 4}};
    for (const SizedMeasurer& font : fonts) {
        for (const auto& [width, height] : sizes) {
            for (const GraphModel::SlotIds& ids : slotChoices) {
                for (const int timeStep : {-1, 10, 1000}) {
                    for (const std::size_t count : {10, 64, 100}) {
                        GraphModel model;
                        model.SetClientSize(width, height);
                        model.SetPaneTitle("CH4, %НКПР");
                        for (const std::size_t id : {3, 4, 20}) {
                            AddSeries(model.Points(), id,
                                      Ramp(count, 1500.0F * static_cast<float>(id), 96800));
                        }
                        model.SetSeries(ids, timeStep);
                        model.Recompute(font);
                        EXPECT_EQ(OutOfFrame(model.Picture(), model.Area().inner, font),
                                  std::vector<std::string>{})
                            << width << "x" << height << ", time step " << timeStep << ", " << count
                            << " points, slot 1 id " << ids[1];
                    }
                }
            }
        }
    }
}

// What fits stays: a pane of the calibration page at 125 % keeps its legend and labels, and an
// internal-log graph keeps every time mark but the one on its right edge.
TEST(GraphPictureFit, WhatFitsInsideTheFrameIsStillDrawn) {
    const FixedWidthMeasurer measurer;
    GraphModel model;
    model.SetClientSize(996, 206);
    AddSeries(model.Points(), 4, Ramp(100, 3500, 16800));
    model.SetSeries({4, -1, -1, -1}, 1000);
    model.Recompute(measurer);
    std::vector<std::string> marks;
    for (const GraphText& text : TextsIn(model.Picture(), kGrey)) {
        marks.push_back(text.text);
    }
    // Five marks of 20 points each: the fifth, at point 100, would stand past the last point.
    EXPECT_EQ(model.TimeLabels().Count(), 5u);
    EXPECT_EQ(marks, (std::vector<std::string>{"20с", "40с", "60с", "80с"}));

    model.SetClientSize(628, 163);
    model.SetTimeStep(-1);
    model.Recompute(measurer);
    const std::vector<GraphText> texts = TextsIn(model.Picture(), kSlotLabel[0]);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Rдатч");
    EXPECT_GE(texts.size(), 1u + 4);
}

TEST(GraphModelTest, ClearingTheSeriesKeepsTheTimeStep) {
    GraphModel model;
    EXPECT_EQ(model.Slots(), (GraphModel::SlotIds{-1, -1, -1, -1}));
    EXPECT_EQ(model.TimeStep(), -1);
    model.SetSeries({20, 3, -1, 4}, 250);
    model.ClearSeries();
    EXPECT_EQ(model.Slots(), (GraphModel::SlotIds{-1, -1, -1, -1}));
    EXPECT_EQ(model.TimeStep(), 250);
}

// By default the last 64 points are taken: of the values 0 to 99 those from 36 on, since 100 - 64
// = 36. The second call replaces the points instead of appending, so the size is 100 and not 164,
// and a limit above the number of points takes them all.
TEST(GraphModelTest, TakesTheLatestPointsOldestFirst) {
    SensorCalibrationLoopMeasurements source;
    test::AddSeries(source, 0, Ramp(100, 0, 99));
    GraphModel model;
    model.TakeLastPoints(source);
    ASSERT_EQ(model.Points().Size(), 64u);
    EXPECT_EQ(model.Points()[0].Float(0), 36.0f);
    EXPECT_EQ(model.Points()[63].Float(0), 99.0f);

    model.TakeLastPoints(source, 1000);
    EXPECT_EQ(model.Points().Size(), 100u);
}

}  // namespace
}  // namespace kavrim
