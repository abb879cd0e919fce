// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "core/calibration/GraphColours.h"
#include "core/calibration/GraphGeometry.h"
#include "core/calibration/GraphTextMeasurer.h"

namespace kavrim {

// The picture of a graph pane as a list of drawing steps in painting order; the window layer
// paints each step as it stands and decides nothing. Coordinates are pixels of the client area.

struct GraphFill {
    GraphRect rect;  // from left/top up to, not including, right/bottom
    RgbColour colour;
    bool operator==(const GraphFill&) const = default;
};

enum class GraphPenStyle { kSolid, kDotted };

// A one-pixel line. Every line of the picture ends on the frame, so whether the end pixel itself
// is set makes no difference.
struct GraphLine {
    GraphPoint from;
    GraphPoint to;
    RgbColour colour;
    GraphPenStyle style = GraphPenStyle::kDotted;
    bool operator==(const GraphLine&) const = default;
};

// A text on a transparent background; `topLeft` is the top-left corner of its extent box.
struct GraphText {
    GraphPoint topLeft;
    std::string text;  // UTF-8
    GraphFont font = GraphFont::kNormal;
    RgbColour colour;
    bool operator==(const GraphText&) const = default;
};

// One unbroken piece of a curve: connected line segments, always at least two points.
struct GraphPolyline {
    std::vector<GraphPoint> points;
    RgbColour colour;
    int penWidth = 2;
    bool operator==(const GraphPolyline&) const = default;
};

// A one-pixel border whose lines lie on the columns `left` and `right` and on the rows `top` and
// `bottom` (the right and bottom edges included).
struct GraphFrame {
    GraphRect rect;
    RgbColour colour;
    bool operator==(const GraphFrame&) const = default;
};

using GraphPictureStep = std::variant<GraphFill, GraphLine, GraphText, GraphPolyline, GraphFrame>;

struct GraphPicture {
    int width = 0;  // of the client area, the size of the off-screen image
    int height = 0;
    std::vector<GraphPictureStep> steps;
};

}  // namespace kavrim
