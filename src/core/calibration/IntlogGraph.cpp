// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/IntlogGraph.h"

#include <algorithm>
#include <span>
#include <utility>

#include "core/base/NumberText.h"

namespace kavrim {
namespace {

// Parameter code -> graph series.
constexpr std::pair<std::int64_t, int> kSemiSeries[] = {{1, 7}, {2, 5}, {3, 6},
                                                        {4, 9}, {5, 4}, {6, 8}};
constexpr std::pair<std::int64_t, int> kPowerModeSeries[] = {
    {2, 18}, {3, 19}, {4, 9}, {5, 8}, {6, 3}};

}  // namespace

std::optional<int> IntlogSeriesOfCode(SensorType type, std::int64_t code) {
    // The span stays empty for any other sensor type, so the loop finds nothing and the result is
    // empty.
    std::span<const std::pair<std::int64_t, int>> table;
    if (type == SensorType::Semi) {
        table = kSemiSeries;
    } else if (type == SensorType::TcatPWR) {
        table = kPowerModeSeries;
    }
    for (const auto& [tableCode, series] : table) {
        if (tableCode == code) {
            return series;
        }
    }
    return std::nullopt;
}

IntlogGraph BuildIntlogGraph(const SensorIntlog& log, const SensorState& sensor) {
    IntlogGraph graph;
    if (log.size() <= 1 || !sensor.sensorType.valid || !sensor.intlogParameters.valid) {
        return graph;
    }
    const SensorType type = sensor.Type();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto series =
            IntlogSeriesOfCode(type, LeadingInteger(sensor.intlogParameters.texts[i]));
        if (series) {
            // Series are packed to the front: semiconductor codes 0, 2, 3 give ids 5, 6, -1, -1,
            // and series 5 then reads the first text of each record.
            graph.seriesIds[kept++] = *series;
        }
    }
    if (kept == 0) {
        return graph;
    }
    for (const SensorIntlogRecord& record : log) {
        SensorCalibrationLoopMeasurementsPoint point;
        for (std::size_t k = 0; k < kept; ++k) {
            if (!record.texts[k].empty()) {
                // Two parameters with the same code share one slot, so the later non-empty text is
                // the one set last.
                point.SetFloat(static_cast<std::size_t>(graph.seriesIds[k]), record.values[k]);
            }
        }
        // Appended even when every text was empty, so that points keep the spacing of the records
        // on the time axis.
        graph.points.Append(point);
    }
    const std::int64_t periodCode = LeadingInteger(sensor.intlogParameters.texts[3]);
    // The period is the code plus one: 999 gives 1000 ms. Clamping first keeps the sum within int,
    // and a negative code ends as 0, for which ComputeGraphTimeLabels makes no marks.
    graph.timeStep = static_cast<int>(std::clamp<std::int64_t>(periodCode, -1, 1'000'000) + 1);
    return graph;
}

}  // namespace kavrim
