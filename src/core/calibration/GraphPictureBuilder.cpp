// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphPictureBuilder.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/calibration/GraphValue.h"

namespace kavrim {
namespace {

// Labels keep 3 pixels from the side edges and 1 pixel from their grid row.
constexpr int kLabelSideGap = 3;
constexpr int kLabelRowGap = 1;
// Time marks: the text stands 2 pixels right of its line and 2 pixels above the bottom edge.
constexpr int kTimeTextGap = 2;
// The legend line starts at (40, 5); entries are 6 pixels apart.
constexpr GraphPoint kLegendStart{40, 5};
constexpr int kLegendGap = 6;
constexpr int kCurvePenWidth = 2;

// Slots 0 and 2 label the row from above, slots 1 and 3 from below; 0 and 1 at the left edge,
// 2 and 3 at the right edge.
GraphPoint LabelCorner(int slot, int row, const GraphRect& inner, const TextExtent& extent) {
    const bool rightEdge = slot >= 2;
    const bool aboveRow = slot % 2 == 0;
    const int x =
        rightEdge ? inner.right - extent.width - kLabelSideGap : inner.left + kLabelSideGap;
    const int y = aboveRow ? row - extent.height - kLabelRowGap : row + kLabelRowGap;
    return {x, y};
}

// The legend line, from the pane's left edge to just past its last entry: what the value labels
// must keep clear of (a label beside the title on its line reads as part of it).
std::optional<GraphRect> LegendBand(const GraphPictureInput& input,
                                    const GraphTextMeasurer& measurer) {
    const GraphFont font = input.singleColour ? GraphFont::kBold : GraphFont::kNormal;
    std::optional<GraphRect> band;
    int x = kLegendStart.x;
    for (const GraphSeries& series : input.series) {
        if (!series.drawn) {
            continue;
        }
        const TextExtent extent = measurer.Measure(series.legend, font);
        if (!series.legend.empty()) {
            band = GraphRect{input.area.inner.left, kLegendStart.y, x + extent.width + kLegendGap,
                             kLegendStart.y + extent.height};
        }
        x += extent.width + kLegendGap;
    }
    return band;
}

bool Overlap(const GraphRect& a, const GraphRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Every how many grid rows the value labels stand: every row while a label (two, where both
// slots of an edge are drawn, one above its row and one below the row before) fits between two
// rows with a pixel to spare, else every second or fifth row, else none.
int LabelledRowStep(const GraphPictureInput& input, int labelHeight) {
    const auto drawn = [&](int slot) { return input.series[static_cast<std::size_t>(slot)].drawn; };
    const bool stacked = (drawn(0) && drawn(1)) || (drawn(2) && drawn(3));
    const int needed = (stacked ? 2 : 1) * (labelHeight + kLabelRowGap) + 1;
    for (const int step : {1, 2, 5}) {
        if (step * input.area.divisionHeight >= needed) {
            return step;
        }
    }
    return GraphArea::kDivisions;
}

void AddGridAndLabels(const GraphPictureInput& input, const GraphTextMeasurer& measurer,
                      GraphPicture& picture) {
    const GraphRect& inner = input.area.inner;
    const int step = LabelledRowStep(input, measurer.Measure("0", GraphFont::kNormal).height);
    const std::optional<GraphRect> legend = LegendBand(input, measurer);
    for (int a = 1; a < GraphArea::kDivisions; ++a) {
        const int row = inner.top + IntegerPart(a * input.area.divisionHeight);
        picture.steps.emplace_back(
            GraphLine{{inner.left, row}, {inner.right, row}, kGraphGridColour});
        if (a % step != 0) {
            continue;
        }
        for (int slot = 0; slot < kGraphSlotCount; ++slot) {
            const GraphSeries& series = input.series[static_cast<std::size_t>(slot)];
            if (!series.drawn) {
                continue;
            }
            const std::string& text = series.labelTexts[static_cast<std::size_t>(a)];
            const TextExtent extent = measurer.Measure(text, GraphFont::kNormal);
            const GraphPoint corner = LabelCorner(slot, row, inner, extent);
            const GraphRect box{corner.x, corner.y, corner.x + extent.width,
                                corner.y + extent.height};
            // Inside the frame, and clear of the legend line.
            const bool inside = box.top > inner.top && box.bottom < inner.bottom;
            const bool clear = !legend || !Overlap(box, *legend);
            if (inside && clear) {
                picture.steps.emplace_back(
                    GraphText{corner, text, GraphFont::kNormal,
                              GraphSlotColours(slot, input.singleColour).label});
            }
        }
    }
}

void AddTimeMarks(const GraphPictureInput& input, const GraphTextMeasurer& measurer,
                  GraphPicture& picture) {
    const GraphRect& inner = input.area.inner;
    const GraphTimeLabels& labels = input.timeLabels;
    for (std::size_t i = 0; i < labels.Count() && i < labels.positions.size(); ++i) {
        const int x = labels.positions[i];
        picture.steps.emplace_back(GraphLine{{x, inner.top}, {x, inner.bottom}, kGraphGridColour});
        const TextExtent extent = measurer.Measure(labels.texts[i], GraphFont::kNormal);
        picture.steps.emplace_back(
            GraphText{{x + kTimeTextGap, inner.bottom - extent.height - kTimeTextGap},
                      labels.texts[i],
                      GraphFont::kNormal,
                      kGraphTimeLabelColour});
    }
}

void AddLegend(const GraphPictureInput& input, const GraphTextMeasurer& measurer,
               GraphPicture& picture) {
    const GraphFont font = input.singleColour ? GraphFont::kBold : GraphFont::kNormal;
    int x = kLegendStart.x;
    for (int slot = 0; slot < kGraphSlotCount; ++slot) {
        const GraphSeries& series = input.series[static_cast<std::size_t>(slot)];
        if (!series.drawn) {
            continue;
        }
        // A series without a legend text still takes its gap in the line.
        if (!series.legend.empty()) {
            picture.steps.emplace_back(GraphText{{x, kLegendStart.y},
                                                 series.legend,
                                                 font,
                                                 GraphSlotColours(slot, input.singleColour).label});
        }
        x += measurer.Measure(series.legend, font).width + kLegendGap;
    }
}

// A point without a valid value breaks the curve; a piece of a single point draws nothing.
void AddCurve(const GraphPictureInput& input, int slot, GraphPicture& picture) {
    const GraphSeries& series = input.series[static_cast<std::size_t>(slot)];
    const GraphRect& inner = input.area.inner;
    const std::size_t count = input.points.Size();
    const double spacing = input.spreadPoints && count > 1
                               ? static_cast<double>(inner.Width()) / static_cast<double>(count - 1)
                               : PointSpacing(inner.Width(), count);
    const RgbColour colour = GraphSlotColours(slot, input.singleColour).curve;

    GraphPolyline piece{{}, colour, kCurvePenWidth};
    const auto finishPiece = [&] {
        if (piece.points.size() >= 2) {
            picture.steps.emplace_back(piece);
        }
        piece.points.clear();
    };
    std::size_t j = 0;
    for (const SensorCalibrationLoopMeasurementsPoint& point : input.points.Points()) {
        const std::optional<double> value = GraphValue(point, series.id);
        if (value) {
            piece.points.push_back({IntegerPart(inner.left + static_cast<double>(j) * spacing),
                                    series.Y(*value, inner)});
        } else {
            finishPiece();
        }
        ++j;
    }
    finishPiece();
}

}  // namespace

GraphPicture BuildGraphPicture(const GraphPictureInput& input, const GraphTextMeasurer& measurer) {
    GraphPicture picture;
    picture.width = input.area.client.Width();
    picture.height = input.area.client.Height();
    picture.steps.emplace_back(GraphFill{input.area.client, kGraphBackgroundColour});
    AddGridAndLabels(input, measurer, picture);
    AddTimeMarks(input, measurer, picture);
    AddLegend(input, measurer, picture);
    for (int slot = 0; slot < kGraphSlotCount; ++slot) {
        if (input.series[static_cast<std::size_t>(slot)].drawn) {
            AddCurve(input, slot, picture);
        }
    }
    picture.steps.emplace_back(GraphFrame{input.area.inner, kGraphFrameColour});
    return picture;
}

}  // namespace kavrim
