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
    // y is the top of the text, so a label above its row also moves up by its own height: row 100
    // with a 12-pixel text gives y = 87, below the row y = 101.
    const int y = aboveRow ? row - extent.height - kLabelRowGap : row + kLabelRowGap;
    return {x, y};
}

struct LegendEntry {
    int slot = 0;
    GraphRect box;
};

// A text's box with its top-left corner at `corner`.
GraphRect TextBox(GraphPoint corner, const TextExtent& extent) {
    return {corner.x, corner.y, corner.x + extent.width, corner.y + extent.height};
}

// Wholly inside the frame, clear of its lines: a text that would reach past the frame (and so,
// in a small pane, past the pane's edge) is not drawn at all rather than drawn cut.
bool InsideFrame(const GraphRect& box, const GraphRect& inner) {
    return box.left > inner.left && box.right < inner.right && box.top > inner.top &&
           box.bottom < inner.bottom;
}

// The legend line's entries that are drawn: each drawn slot's text in turn from (40, 5), a slot
// without a text still taking its gap, and only the entries that fit inside the frame.
std::vector<LegendEntry> LegendEntries(const GraphPictureInput& input,
                                       const GraphTextMeasurer& measurer) {
    const GraphFont font = input.singleColour ? GraphFont::kBold : GraphFont::kNormal;
    std::vector<LegendEntry> entries;
    int x = kLegendStart.x;
    for (int slot = 0; slot < kGraphSlotCount; ++slot) {
        const GraphSeries& series = input.series[static_cast<std::size_t>(slot)];
        if (!series.drawn) {
            continue;
        }
        const TextExtent extent = measurer.Measure(series.legend, font);
        const GraphRect box = TextBox({x, kLegendStart.y}, extent);
        if (!series.legend.empty() && InsideFrame(box, input.area.inner)) {
            entries.push_back({slot, box});
        }
        x += extent.width + kLegendGap;
    }
    return entries;
}

// The legend line, from the pane's left edge to just past its last entry: what the value labels
// must keep clear of (a label beside the title on its line reads as part of it).
std::optional<GraphRect> LegendBand(const std::vector<LegendEntry>& legend,
                                    const GraphRect& inner) {
    if (legend.empty()) {
        return std::nullopt;
    }
    const GraphRect& last = legend.back().box;
    return GraphRect{inner.left, last.top, last.right + kLegendGap, last.bottom};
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
                      const std::vector<LegendEntry>& legendEntries, GraphPicture& picture) {
    const GraphRect& inner = input.area.inner;
    const int step = LabelledRowStep(input, measurer.Measure("0", GraphFont::kNormal).height);
    const std::optional<GraphRect> legend = LegendBand(legendEntries, inner);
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
            const GraphRect box = TextBox(corner, extent);
            // Inside the frame, and clear of the legend line.
            const bool clear = !legend || !Overlap(box, *legend);
            if (InsideFrame(box, inner) && clear) {
                picture.steps.emplace_back(
                    GraphText{corner, text, GraphFont::kNormal,
                              GraphSlotColours(slot, input.singleColour).label});
            }
        }
    }
}

// A mark whose time would reach past the frame (the last one of a full list stands on the right
// edge or beyond it) is left out, line and text.
void AddTimeMarks(const GraphPictureInput& input, const GraphTextMeasurer& measurer,
                  GraphPicture& picture) {
    const GraphRect& inner = input.area.inner;
    const GraphTimeLabels& labels = input.timeLabels;
    for (std::size_t i = 0; i < labels.Count() && i < labels.positions.size(); ++i) {
        const int x = labels.positions[i];
        const TextExtent extent = measurer.Measure(labels.texts[i], GraphFont::kNormal);
        const GraphPoint corner{x + kTimeTextGap, inner.bottom - extent.height - kTimeTextGap};
        if (!InsideFrame(TextBox(corner, extent), inner)) {
            continue;
        }
        picture.steps.emplace_back(GraphLine{{x, inner.top}, {x, inner.bottom}, kGraphGridColour});
        picture.steps.emplace_back(
            GraphText{corner, labels.texts[i], GraphFont::kNormal, kGraphTimeLabelColour});
    }
}

void AddLegend(const GraphPictureInput& input, const std::vector<LegendEntry>& entries,
               GraphPicture& picture) {
    const GraphFont font = input.singleColour ? GraphFont::kBold : GraphFont::kNormal;
    for (const LegendEntry& entry : entries) {
        picture.steps.emplace_back(
            GraphText{{entry.box.left, entry.box.top},
                      input.series[static_cast<std::size_t>(entry.slot)].legend,
                      font,
                      GraphSlotColours(entry.slot, input.singleColour).label});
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
    const std::vector<LegendEntry> legend = LegendEntries(input, measurer);
    AddGridAndLabels(input, measurer, legend, picture);
    AddTimeMarks(input, measurer, picture);
    AddLegend(input, legend, picture);
    for (int slot = 0; slot < kGraphSlotCount; ++slot) {
        if (input.series[static_cast<std::size_t>(slot)].drawn) {
            AddCurve(input, slot, picture);
        }
    }
    picture.steps.emplace_back(GraphFrame{input.area.inner, kGraphFrameColour});
    return picture;
}

}  // namespace kavrim
