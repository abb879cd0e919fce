// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/IntlogParameters.h"

#include "core/base/NumberText.h"
#include "core/calibration/IntlogFile.h"

namespace kavrim {
namespace {

// Maps the parameter codes of the internal log to positions in a selection list and back, picks
// the list entry for a period code, and names the logged columns. The names come from
// IntlogParameterName; the two mapping functions must skip the same code that it leaves unnamed,
// or a chosen item would stand for another quantity.
constexpr std::int64_t kLastCode = 6;

// The power-mode sensor's list leaves out code 1.
bool SkipsCodeOne(SensorType type) {
    return type == SensorType::TcatPWR;
}

}  // namespace

std::vector<std::string_view> IntlogParameterItems(SensorType type) {
    std::vector<std::string_view> items;
    for (std::int64_t code = 0; code <= kLastCode; ++code) {
        if (const auto name = IntlogParameterName(type, code)) {
            items.push_back(*name);
        }
    }
    return items;
}

int IntlogItemOfCode(SensorType type, std::int64_t code) {
    if (code <= 0 || code > kLastCode) {
        return 0;
    }
    if (SkipsCodeOne(type)) {
        // Codes after the gap move up one place: code 2 is item 1, and IntlogCodeOfItem turns item
        // 1 back into 2.
        return code == 1 ? 0 : static_cast<int>(code - 1);
    }
    return static_cast<int>(code);
}

std::int64_t IntlogCodeOfItem(SensorType type, int item) {
    if (item <= 0) {
        return 0;
    }
    return SkipsCodeOne(type) ? item + 1 : item;
}

std::optional<int> IntlogPeriodItem(std::int64_t periodCode) {
    for (std::size_t i = 0; i < kIntlogPeriodsMs.size(); ++i) {
        // Strictly greater, because a code is one less than its period: code 99 matches an entry
        // of 100 ms, code 100 passes it.
        if (kIntlogPeriodsMs[i] > periodCode) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> IntlogColumnNames(SensorType type, const SensorState& sensor) {
    std::vector<std::string_view> names;
    if (!sensor.intlogParameters.valid) {
        return names;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t code = LeadingInteger(sensor.intlogParameters.texts[i]);
        // Code 0 has a name of its own in the tables, so without this check an unused parameter
        // would get a column.
        if (code == 0) {
            continue;
        }
        if (const auto name = IntlogParameterName(type, code)) {
            names.push_back(*name);
        }
    }
    return names;
}

}  // namespace kavrim
