// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphSeriesTable.h"

#include <array>

namespace kavrim {
namespace {

constexpr int kFirstChannelSeries = 20;
constexpr int kLastChannelSeries = 31;
constexpr std::optional<double> kFromMaximum;

// clang-format off
const std::array<GraphSeriesInfo, kGraphSeriesCount> kSeries = {{
    {kFromMaximum, "C", 177},          // 0 concentration
    {1, "АЦП", 178},                   // 1 converter value
    {1, "Tср", 179},                   // 2 ambient temperature
    {0.2, "Tнагр", 180},               // 3 heater temperature
    {2000, "Rдатч", 181},              // 4 sensor resistance
    {1, "Vшунт", 182},                 // 5 voltage on the current shunt
    {1, "Vнагр", 183},                 // 6 voltage on the heater
    {1, "Vслоя", 184},                 // 7 voltage on the sensitive layer
    {0.01, "Rнагр", 185},              // 8 heater resistance
    {1, "ШИМ", 186},                   // 9 PWM width
    {1, "Hср", 187},                   // 10 ambient humidity
    {0.2, "Tcat", 189},                // 11 heater temperature CAT
    {0.2, "Tplt", 190},                // 12 heater temperature PLT
    {0.01, "Rcat", 191},               // 13 heater resistance CAT
    {0.01, "Rplt", 192},               // 14 heater resistance PLT
    {0.001, "Pcat", 193},              // 15 heater power CAT
    {0.001, "Pplt", 194},              // 16 heater power PLT
    {0.001, "dP", 195},                // 17 heater power difference
    {1, "ADCкл", 196},                 // 18 converter value at the switch
    {1, "ADCусил", 197},               // 19 converter value at the amplifier
    {kFromMaximum, "Канал %d", 198},   // 20..31 channel readings or module values 1..12
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "Канал %d", 198},
    {kFromMaximum, "", 0},             // 32..38 environment values of measurement polling
    {kFromMaximum, "", 0},
    {kFromMaximum, "", 0},
    {kFromMaximum, "", 0},
    {kFromMaximum, "", 0},
    {kFromMaximum, "", 0},
    {kFromMaximum, "", 0},
}};
// clang-format on

}  // namespace

bool IsGraphSeries(int id) {
    return id >= 0 && id < kGraphSeriesCount;
}

const GraphSeriesInfo& GraphSeriesInfoOf(int id) {
    return kSeries.at(static_cast<std::size_t>(id));
}

std::string GraphSeriesLegend(int id, std::string_view paneTitle) {
    if (!IsGraphSeries(id)) {
        return {};
    }
    if (id < kFirstChannelSeries || id > kLastChannelSeries) {
        return GraphSeriesInfoOf(id).legend;
    }
    // The pattern holds one "%d" for the channel number 1..12.
    std::string legend = GraphSeriesInfoOf(id).legend;
    const std::size_t number = legend.find("%d");
    if (number != std::string::npos) {
        legend.replace(number, 2, std::to_string(id - (kFirstChannelSeries - 1)));
    }
    if (!paneTitle.empty()) {
        legend += ": ";
        legend += paneTitle;
    }
    return legend;
}

}  // namespace kavrim
