// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphSeries.h"

#include <algorithm>
#include <optional>

#include "core/calibration/AxisLabelFormat.h"
#include "core/calibration/GraphSeriesTable.h"
#include "core/calibration/GraphValue.h"
#include "core/calibration/ValueAxis.h"

namespace kavrim {
namespace {

// Turns one value slot of a point list into a scaled series. ComputeGraphSeries finds the smallest
// and largest value, fits an axis to them and centres it, then derives the pixel scale, row labels
// and legend from that one axis. A step that fails returns early with drawn still false. Y reads
// the stored axis fields, so it is meaningful only for a drawn series.
struct ValueRange {
    double minimum = 0;
    double maximum = 0;
    std::size_t count = 0;
};

ValueRange RangeOfValues(int id, const SensorCalibrationLoopMeasurements& points) {
    ValueRange range;
    for (const SensorCalibrationLoopMeasurementsPoint& point : points.Points()) {
        const std::optional<double> value = GraphValue(point, id);
        if (!value) {
            continue;
        }
        // The first value replaces the zero defaults; without this, values 5 and 7 would give a
        // minimum of 0.
        range.minimum = range.count == 0 ? *value : std::min(range.minimum, *value);
        range.maximum = range.count == 0 ? *value : std::max(range.maximum, *value);
        ++range.count;
    }
    return range;
}

}  // namespace

int GraphSeries::Y(double value, const GraphRect& inner) const {
    return AxisY(value, axisMinimum, pixelsPerUnit, inner);
}

GraphSeries ComputeGraphSeries(int id, const SensorCalibrationLoopMeasurements& points,
                               const GraphArea& area, std::string_view paneTitle) {
    GraphSeries series;
    series.id = id;
    // Must come before GraphSeriesInfoOf, whose at() throws for an id outside the table.
    if (!IsGraphSeries(id)) {
        return series;
    }
    const ValueRange range = RangeOfValues(id, points);
    if (range.count < 2) {
        return series;
    }
    const double baseStep =
        GraphSeriesInfoOf(id).baseStep.value_or(BaseStepFromMaximum(range.maximum));
    const std::optional<ValueAxis> fitted = FitValueAxis(range.minimum, range.maximum, baseStep);
    if (!fitted) {
        return series;
    }
    const ValueAxis axis = CentreValueAxis(*fitted, range.minimum, range.maximum, area);

    series.drawn = true;
    series.minimum = range.minimum;
    series.maximum = range.maximum;
    series.axisMinimum = axis.minimum;
    series.step = axis.step;
    series.pixelsPerUnit = PixelsPerUnit(area, axis.step);
    for (int k = 0; k < kAxisLabelCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        // Counts down from the top edge: with an axis minimum of 0 and a step of 20, k = 0 gives
        // 200 and k = 10 gives 0.
        series.labelValues[index] = axis.minimum + (GraphArea::kDivisions - k) * axis.step;
        series.labelTexts[index] = FormatAxisLabel(series.labelValues[index], axis.step);
    }
    series.legend = GraphSeriesLegend(id, paneTitle);
    return series;
}

}  // namespace kavrim
