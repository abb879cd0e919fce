// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/ValueAxis.h"

#include <array>
#include <cmath>

#include "core/calibration/StepMultipliers.h"

namespace kavrim {
namespace {

// Chooses the bottom value and division step of a graph's value axis and turns values into pixel
// rows. FitValueAxis widens a base step until the data fits, and CentreValueAxis shifts a fitted
// axis down by whole steps without changing the step. No state is kept between calls.
struct MaximumStep {
    double above;
    double step;
};

// Must run from largest to smallest, as the first limit exceeded wins. The comparison is strict:
// 1000 gives step 1, anything above it 10.
constexpr std::array<MaximumStep, 7> kStepsByMaximum = {{
    {1'000'000, 10'000},
    {100'000, 1'000},
    {10'000, 100},
    {1'000, 10},
    {100, 1},
    {10, 0.1},
    {1, 0.01},
}};
constexpr double kSmallestBaseStep = 0.001;

// Lowering by ten steps would put the top at or below the old minimum.
constexpr int kMaxCentringSteps = GraphArea::kDivisions;

}  // namespace

double BaseStepFromMaximum(double maximum) {
    for (const MaximumStep& entry : kStepsByMaximum) {
        if (maximum > entry.above) {
            return entry.step;
        }
    }
    return kSmallestBaseStep;
}

double AxisMinimumFor(double minimum, double step) {
    double whole = std::trunc(minimum / step);
    // With step 10, -25 truncates to -2 and becomes -3, so the axis starts at -30; an exact -20
    // also starts at -30.
    if (minimum < 0) {
        whole -= 1;
    }
    return step * whole;
}

std::optional<ValueAxis> FitValueAxis(double minimum, double maximum, double baseStep) {
    // Written as a negation so that a NaN base step is refused too.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !(baseStep > 0)) {
        return std::nullopt;
    }
    StepMultipliers multipliers;
    ValueAxis axis{AxisMinimumFor(minimum, baseStep), baseStep};
    while (maximum > axis.Top()) {
        multipliers.Advance();
        if (multipliers.Value() > kMaxAxisMultiplier) {
            return std::nullopt;
        }
        axis.step = multipliers.Value() * baseStep;
        // The minimum is recomputed because it must be a whole number of the new steps. For 5 to
        // 38 with base step 1, the tops are 15, 24, 33 and then 44, giving step 4 from minimum 4.
        axis.minimum = AxisMinimumFor(minimum, axis.step);
    }
    return axis;
}

double PixelsPerUnit(const GraphArea& area, double step) {
    return area.inner.Height() / (GraphArea::kDivisions * step);
}

int AxisY(double value, double axisMinimum, double pixelsPerUnit, const GraphRect& inner) {
    // Pixel rows grow downwards, so larger values are subtracted from the bottom edge.
    return inner.bottom - IntegerPart((value - axisMinimum) * pixelsPerUnit);
}

ValueAxis CentreValueAxis(ValueAxis axis, double minimum, double maximum, const GraphArea& area) {
    const double middle = (minimum + maximum) / 2;
    const double pixelsPerUnit = PixelsPerUnit(area, axis.step);
    // Half the inner height in whole pixels (rounded down), plus half a division.
    const int halfHeight = area.inner.Height() / 2;
    const double threshold = halfHeight + area.divisionHeight / 2;
    for (int i = 0; i < kMaxCentringSteps; ++i) {
        const int rowOfMiddle = AxisY(middle, axis.minimum, pixelsPerUnit, area.inner);
        const bool sitsLow = rowOfMiddle - area.inner.top > threshold;
        const ValueAxis lowered{axis.minimum - axis.step, axis.step};
        // Strict, so the axis is not lowered when the maximum would land exactly on the top edge.
        const bool lowerKeepsMaximum = lowered.Top() > maximum;
        if (!sitsLow || !lowerKeepsMaximum) {
            break;
        }
        axis = lowered;
    }
    return axis;
}

}  // namespace kavrim
