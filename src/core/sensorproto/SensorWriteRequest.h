// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kavrim {

// What WriteSensorValue writes: a sensor write code (SensorWriteCodes.h) and up to five value
// texts, used in order.
struct SensorWriteRequest {
    std::int32_t code = 0;
    std::array<std::string, 5> values;

    friend bool operator==(const SensorWriteRequest&, const SensorWriteRequest&) = default;
};

}  // namespace kavrim
