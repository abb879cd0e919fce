// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// A threshold of this value means "the catalogue's default"; any value from
// kCatalogueThresholdFrom up means the same.
inline constexpr float kUnsetThreshold = 1.0e9f;
inline constexpr float kCatalogueThresholdFrom = 1.0e8f;
// A limit of -1 (anything not above -0.001) means "the range's limit".
inline constexpr float kRangeLimit = -1.0f;
// A unit code of -1 (any negative code) means "the range's unit".
inline constexpr std::int32_t kRangeUnit = -1;

// What the sensor parameter page writes for one channel: the sensor module's substance, range
// and unit, and how the detector treats the channel.
struct SensorProfile {
    std::int32_t casIndex = 0;         // substance index in the catalogue
    std::int32_t sensorTypeIndex = 0;  // kept only
    std::int32_t rangeIndex = 0;
    std::int32_t utCode = kRangeUnit;     // measurement unit
    float ch = kRangeLimit;               // upper limit
    float cl = kRangeLimit;               // lower limit
    std::string manufacturer = "Kavrim";  // kept only
    std::int32_t enabled = 1;             // channel polled
    std::int32_t autoc = 1;               // automatic calibration
    std::int32_t fast = 1;                // kept only
    std::int32_t printCode = kRangeUnit;  // display unit; negative: the measurement unit
    float thUp1 = kUnsetThreshold;        // thresholds: not above 0 means no threshold
    float thUp2 = kUnsetThreshold;
    float thDn1 = kUnsetThreshold;
    float thDn2 = kUnsetThreshold;

    friend bool operator==(const SensorProfile&, const SensorProfile&) = default;
};

}  // namespace kavrim
