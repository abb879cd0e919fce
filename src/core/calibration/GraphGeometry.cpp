// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphGeometry.h"

#include <algorithm>
#include <cmath>

namespace kavrim {
namespace {

// Far beyond any pane, far inside int.
constexpr double kPixelLimit = 1'000'000'000.0;

// Fewest intervals the spacing divides the width into (64 points).
constexpr double kMinimumIntervals = 63;

}  // namespace

GraphArea GraphArea::FromClientSize(int width, int height) {
    GraphArea area;
    area.client = {0, 0, std::max(width, 0), std::max(height, 0)};
    area.inner = {area.client.left + kMargin, area.client.top + kMargin,
                  area.client.right - kMargin, area.client.bottom - kMargin};
    // A client 106 pixels high has an inner height of 100 and divisions of 10 pixels; dividing as
    // double keeps the fraction for other heights.
    area.divisionHeight = static_cast<double>(area.inner.Height()) / kDivisions;
    return area;
}

double PointSpacing(int innerWidth, std::size_t pointCount) {
    // The count is unsigned, so zero points must not reach the subtraction. At an inner width of
    // 630, 10 points stand 10 pixels apart and 127 points 5.
    const double intervals =
        pointCount > 0 ? static_cast<double>(pointCount - 1) : kMinimumIntervals;
    return static_cast<double>(innerWidth) / std::max(intervals, kMinimumIntervals);
}

int IntegerPart(double value) {
    // std::clamp would hand NaN through to the cast, so it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::trunc(std::clamp(value, -kPixelLimit, kPixelLimit)));
}

}  // namespace kavrim
