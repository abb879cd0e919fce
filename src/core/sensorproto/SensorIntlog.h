// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/sensorproto/SensorCommandText.h"

namespace kavrim {

// One record of a sensor's internal log: three texts as received and, for each text that is not
// empty, its number.
struct SensorIntlogRecord {
    std::array<std::string, 3> texts;
    std::array<float, 3> values{};
    std::array<bool, 3> hasValue{};

    friend bool operator==(const SensorIntlogRecord&, const SensorIntlogRecord&) = default;
};

// The engine's copy of the log, oldest first.
using SensorIntlog = std::vector<SensorIntlogRecord>;

// The record of a log line: each non-empty text converted as a decimal number (the number at its
// start; 0 when there is none).
SensorIntlogRecord MakeIntlogRecord(const IntlogLine& line);

}  // namespace kavrim
