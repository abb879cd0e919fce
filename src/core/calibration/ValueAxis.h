// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "core/calibration/GraphGeometry.h"

namespace kavrim {

// A value axis over the ten divisions of a pane: the value at the bottom edge and the value of
// one division.
struct ValueAxis {
    double minimum = 0;
    double step = 0;

    double Top() const { return minimum + GraphArea::kDivisions * step; }
};

// The step of a series whose scale follows its largest value: one ten-thousandth or so of it,
// rounded down to a power of ten (10 000 above 1 000 000 ... 0.001 up to 1).
double BaseStepFromMaximum(double maximum);

// The axis minimum for a step: the minimum rounded to whole steps towards zero, one step lower
// when the minimum is negative.
double AxisMinimumFor(double minimum, double step);

// Starts from the base step and widens it by the step multipliers until ten divisions above the
// axis minimum reach the maximum. Finite inputs always succeed: the multiplier stays below
// kMaxAxisMultiplier for any range of float values even from the smallest base step (0.001);
// past it the range is treated as unplottable and nothing is returned.
inline constexpr double kMaxAxisMultiplier = 1e42;
std::optional<ValueAxis> FitValueAxis(double minimum, double maximum, double baseStep);

double PixelsPerUnit(const GraphArea& area, double step);

// The pixel row of a value on an axis.
int AxisY(double value, double axisMinimum, double pixelsPerUnit, const GraphRect& inner);

// Lowers the axis a step at a time while the middle of the values sits more than half a division
// below the middle of the pane and the maximum still stays strictly below the top. The axis only
// moves down, so a curve that sits low is lifted towards the middle. A fitted axis allows fewer
// than ten such steps; the loop is bounded by ten all the same.
ValueAxis CentreValueAxis(ValueAxis axis, double minimum, double maximum, const GraphArea& area);

}  // namespace kavrim
