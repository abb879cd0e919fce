// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// Graph series ids are the value slots of a point (0..38).
inline constexpr int kGraphSeriesCount = 39;
inline constexpr int kNoGraphSeries = -1;

// What a series id means on a graph: the step of its value axis before it is widened, and the
// text of its legend entry.
struct GraphSeriesInfo {
    // Empty: the step follows from the largest value (BaseStepFromMaximum).
    std::optional<double> baseStep;
    // UTF-8; for the channel series a "%d" pattern filled with the channel number.
    const char* legend;
    int legendStringId;  // the number of the legend in the program's string table, 0 for none
};

bool IsGraphSeries(int id);

// The entry of a valid id (IsGraphSeries).
const GraphSeriesInfo& GraphSeriesInfoOf(int id);

// The legend entry of a series. The channel series (20..31) name the channel and, on a pane that
// has a title, add ": " and the title; the environment series (32..38) have none.
std::string GraphSeriesLegend(int id, std::string_view paneTitle);

}  // namespace kavrim
