// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph pane paints: the picture of the core, pixel for pixel where it matters (frame,
// curves, background, breaks), the single-colour style, and panes with nothing to draw.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/calibration/GraphColours.h"
#include "core/calibration/GraphPicture.h"
#include "ui/graph/GraphFonts.h"
#include "ui/graph/GraphPainter.h"
#include "ui/graph/GraphWnd.h"

namespace kavrim::ui {
namespace {

constexpr QSize kSize(640, 240);
constexpr std::size_t kInvalidPoint = 32;
const GraphModel::SlotIds kChannels = {20, 21, 22, -1};

QColor Colour(RgbColour colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

QColor PixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

bool IsGrey(QColor colour) {
    return std::abs(colour.red() - colour.green()) <= 2 &&
           std::abs(colour.green() - colour.blue()) <= 2;
}

bool Near(QColor colour, QColor wanted) {
    constexpr int kTolerance = 40;
    return std::abs(colour.red() - wanted.red()) <= kTolerance &&
           std::abs(colour.green() - wanted.green()) <= kTolerance &&
           std::abs(colour.blue() - wanted.blue()) <= kTolerance;
}

bool Inked(QColor colour) {
    return std::min({colour.red(), colour.green(), colour.blue()}) < 160;
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            count += test(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Three detector channels read once a second for a minute: a methane reading slowly rising and
// falling, oxygen just below 21 % and carbon monoxide drifting upwards; one poll in the middle
// brought nothing.
SensorCalibrationLoopMeasurements ChannelReadings() {
    SensorCalibrationLoopMeasurements points;
    for (std::size_t i = 0; i < GraphModel::kShownPointCount; ++i) {
        SensorCalibrationLoopMeasurementsPoint point;
        if (i != kInvalidPoint) {
            const double t = static_cast<double>(i);
            point.SetFloat(20, static_cast<float>(12 + 3 * std::sin(t / 10)));
            point.SetFloat(21, static_cast<float>(20.9 - 0.2 * std::cos(t / 7)));
            point.SetFloat(22, static_cast<float>(140 + 0.6 * t));
        }
        points.Append(point);
    }
    return points;
}

std::vector<GraphText> TextsOf(const GraphPicture& picture) {
    std::vector<GraphText> texts;
    for (const GraphPictureStep& step : picture.steps) {
        if (const auto* text = std::get_if<GraphText>(&step)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

class GraphRenderTest : public testing::Test {
  protected:
    GraphRenderTest() {
        model_.Points() = ChannelReadings();
        model_.SetSeries(kChannels, GraphModel::kNoTimeAxis);
    }

    // The picture as the painter got it, for the positions the test looks at.
    GraphModel Computed() const {
        GraphModel computed = model_;
        computed.SetClientSize(kSize.width(), kSize.height());
        computed.Recompute(GraphFontMeasurer());
        return computed;
    }

    // Where point j of a slot's curve was drawn.
    static QPoint Vertex(const GraphModel& computed, int slot, std::size_t j) {
        const GraphArea& area = computed.Area();
        const GraphSeries& series = computed.Series()[static_cast<std::size_t>(slot)];
        const double spacing = PointSpacing(area.inner.Width(), computed.Points().Size());
        const double value = computed.Points()[j].Float(static_cast<std::size_t>(series.id));
        return {IntegerPart(area.inner.left + static_cast<double>(j) * spacing),
                series.Y(value, area.inner)};
    }

    GraphModel model_;
};

TEST_F(GraphRenderTest, ChannelReadingsFollowThePicture) {
    const QImage image = RenderGraph(model_, kSize);
    ASSERT_EQ(image.size(), kSize);
    std::filesystem::create_directories(KAVRIM_TEST_OUTPUT_DIR);
    EXPECT_TRUE(image.save(KAVRIM_TEST_OUTPUT_DIR "/graph.png"));

    const GraphModel computed = Computed();
    const GraphRect& inner = computed.Area().inner;
    ASSERT_TRUE(computed.Series()[0].drawn && computed.Series()[1].drawn &&
                computed.Series()[2].drawn);

    // The margin outside the inner rectangle is the white background; the frame lies on the
    // inner rectangle's edges, right and bottom included.
    EXPECT_EQ(PixelAt(image, 1, 1), QColor(Qt::white));
    EXPECT_EQ(PixelAt(image, kSize.width() - 2, kSize.height() - 2), QColor(Qt::white));
    const QColor frame = Colour(kGraphFrameColour);
    EXPECT_EQ(PixelAt(image, inner.left, 120), frame);
    EXPECT_EQ(PixelAt(image, inner.right, 120), frame);
    EXPECT_EQ(PixelAt(image, 320, inner.top), frame);
    EXPECT_EQ(PixelAt(image, 320, inner.bottom), frame);

    // The last curve drawn lies on top of the others: its vertices carry its colour.
    for (const std::size_t j : {std::size_t{5}, std::size_t{20}, std::size_t{50}}) {
        const QPoint vertex = Vertex(computed, 2, j);
        EXPECT_EQ(PixelAt(image, vertex.x(), vertex.y()), Colour(GraphSlotColours(2, false).curve))
            << j;
    }
    // Each curve and each slot's labels are drawn in its own colours (the labels' solid strokes;
    // their smoothed edges blend into the background).
    for (int slot = 0; slot < 3; ++slot) {
        const SlotColours colours = GraphSlotColours(slot, false);
        EXPECT_GT(
            CountPixels(image, image.rect(), [&](QColor c) { return c == Colour(colours.curve); }),
            100)
            << slot;
        EXPECT_GT(CountPixels(image, image.rect(),
                              [&](QColor c) { return Near(c, Colour(colours.label)); }),
                  20)
            << slot;
    }

    // The poll without readings breaks every curve: no curve colour in its column.
    const int gap =
        Vertex(computed, 0, kInvalidPoint - 1).x() +
        (Vertex(computed, 0, kInvalidPoint + 1).x() - Vertex(computed, 0, kInvalidPoint - 1).x()) /
            2;
    const int curvePixelsInGap =
        CountPixels(image, QRect(gap, inner.top + 1, 1, inner.Height() - 1), [](QColor c) {
            for (int slot = 0; slot < 3; ++slot) {
                if (c == Colour(GraphSlotColours(slot, false).curve)) {
                    return true;
                }
            }
            return false;
        });
    EXPECT_EQ(curvePixelsInGap, 0);
}

TEST_F(GraphRenderTest, SingleColourStyleIsAllGreyWithABoldLegend) {
    model_.SetPaneTitle("CH4, %НКПР");
    const QImage coloured = RenderGraph(model_, kSize);
    model_.SetSingleColour(true);
    const QImage grey = RenderGraph(model_, kSize);
    grey.save(KAVRIM_TEST_OUTPUT_DIR "/graph-single-colour.png");

    EXPECT_EQ(CountPixels(grey, grey.rect(), [](QColor c) { return !IsGrey(c); }), 0);
    const GraphModel computed = Computed();
    const QPoint vertex = Vertex(computed, 2, 20);
    EXPECT_EQ(PixelAt(grey, vertex.x(), vertex.y()), Colour(GraphSlotColours(0, true).curve));

    // The first legend entry holds more ink in bold than in the normal weight.
    const GraphText legend = TextsOf(computed.Picture()).back();
    ASSERT_EQ(legend.text, "Канал 3: CH4, %НКПР");
    const TextExtent extent = GraphFontMeasurer().Measure(legend.text, GraphFont::kBold);
    const QRect box(legend.topLeft.x, legend.topLeft.y, extent.width, extent.height);
    const int boldInk = CountPixels(grey, box, Inked);
    const int normalInk = CountPixels(coloured, box, Inked);
    EXPECT_GT(boldInk, normalInk + normalInk / 10);
}

TEST_F(GraphRenderTest, WithoutPointsOnlyTheBackgroundGridAndFrameAreDrawn) {
    model_.Points().Clear();
    const QImage image = RenderGraph(model_, kSize);
    ASSERT_EQ(image.size(), kSize);
    const QColor white(Qt::white);
    const QColor grid = Colour(kGraphGridColour);
    const QColor frame = Colour(kGraphFrameColour);
    EXPECT_EQ(CountPixels(image, image.rect(),
                          [&](QColor c) { return c != white && c != grid && c != frame; }),
              0);
    EXPECT_EQ(PixelAt(image, 3, 120), frame);

    // The grid rows are dotted: grey and white alternate along them.
    const int firstRow = 3 + IntegerPart(GraphArea::FromClientSize(640, 240).divisionHeight);
    const QRect row(100, firstRow, 100, 1);
    EXPECT_GT(CountPixels(image, row, [&](QColor c) { return c == grid; }), 20);
    EXPECT_GT(CountPixels(image, row, [&](QColor c) { return c == white; }), 20);
}

TEST_F(GraphRenderTest, TinyAndEmptySizesDrawWithoutFault) {
    EXPECT_TRUE(RenderGraph(model_, QSize(0, 0)).isNull());
    EXPECT_TRUE(RenderGraph(model_, QSize(-5, 10)).isNull());
    for (const QSize size : {QSize(1, 1), QSize(6, 6), QSize(7, 40), QSize(40, 7)}) {
        const QImage image = RenderGraph(model_, size);
        EXPECT_EQ(image.size(), size);
    }
}

TEST_F(GraphRenderTest, TimeMarksShowOnAnInternalLogGraph) {
    SensorCalibrationLoopMeasurements log;
    for (int i = 0; i < 101; ++i) {
        SensorCalibrationLoopMeasurementsPoint point;
        point.SetFloat(3, static_cast<float>(300 + i * 0.5));   // heater temperature
        point.SetFloat(4, static_cast<float>(3500 + i * 133));  // sensor resistance
        log.Append(point);
    }
    model_.Points() = log;
    model_.SetSeries({3, 4, -1, -1}, 10);
    const QImage image = RenderGraph(model_, QSize(506, 306));
    image.save(KAVRIM_TEST_OUTPUT_DIR "/graph-time-axis.png");

    // Three marks, at 150, 300 and 450 pixels from the inner left edge, drawn dotted.
    const QColor grid = Colour(kGraphGridColour);
    for (const int x : {153, 303, 453}) {
        EXPECT_GT(CountPixels(image, QRect(x, 30, 1, 200), [&](QColor c) { return c == grid; }), 30)
            << x;
    }
    // Their texts stand in grey just above the bottom edge.
    EXPECT_GT(CountPixels(image, QRect(155, 280, 40, 20),
                          [&](QColor c) { return Inked(c) && IsGrey(c); }),
              10);
}

}  // namespace
}  // namespace kavrim::ui
