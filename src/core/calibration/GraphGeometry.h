// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace kavrim {

struct GraphPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GraphPoint&) const = default;
};

// A rectangle by its edges, in pixels of the pane's client area.
struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const GraphRect&) const = default;
};

// The plotting area of a pane: the client rectangle shrunk by 3 pixels on every side, split into
// ten divisions of equal (fractional) height.
struct GraphArea {
    static constexpr int kMargin = 3;
    static constexpr int kDivisions = 10;

    GraphRect client;
    GraphRect inner;
    double divisionHeight = 0;

    static GraphArea FromClientSize(int width, int height);
};

// The curves and the time marks share one horizontal spacing: a short list fills only the left
// part of the width, 64 points or more fill all of it.
double PointSpacing(int innerWidth, std::size_t pointCount);

// "The integer part" of a pixel computation: truncation towards zero. Out-of-range values are
// clamped (and NaN gives 0) so that the conversion to int is always defined.
int IntegerPart(double value);

}  // namespace kavrim
