// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/sensorproto/SensorState.h"

namespace kavrim {

// The sensor part of WriteSensorParameters: ten items, each a value and a write mark. Only the
// analyte code (item 4, "@WCCA") and the measurement unit (item 6, "@WCUT") are sent to the
// sensor; a marked item of any other kind only marks its SensorState field not valid.
struct SensorWriteItem {
    std::string value;
    bool write = false;

    friend bool operator==(const SensorWriteItem&, const SensorWriteItem&) = default;
};

inline constexpr std::size_t kSensorWriteItemCount = 10;
// Indexes (from 0) of the two items that are sent; they are also the items of the write result.
inline constexpr std::size_t kAnalyteCodeItem = 3;
inline constexpr std::size_t kMeasurementUnitItem = 5;

struct SensorWriteRecord {
    std::array<SensorWriteItem, kSensorWriteItemCount> items;

    friend bool operator==(const SensorWriteRecord&, const SensorWriteRecord&) = default;
};

// Marks the SensorState field of every marked item not valid, its text left as it is: items 1-10
// are spare 5, spare 2, spare 3, analyte code, sensor type, measurement unit, spare 6, spare 7,
// lower explosive limit, spare 1.
void MarkWriteRecordFields(SensorState& state, const SensorWriteRecord& record);

}  // namespace kavrim
