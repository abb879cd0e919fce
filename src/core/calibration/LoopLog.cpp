// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/LoopLog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/LocalTime.h"
#include "core/base/NumberText.h"

namespace kavrim {
namespace {

struct LoopLogField {
    std::size_t slot;
    int decimals;
};

// The sensor values (0..17) and the module values (20..31); 18 and 19 are never written.
constexpr std::array<LoopLogField, 30> kFields = {{
    {0, 4},   // concentration
    {1, 1},   // converter value
    {2, 1},   // ambient temperature
    {3, 2},   // heater temperature
    {4, 1},   // sensor resistance
    {5, 1},   // voltage on the current shunt
    {6, 1},   // voltage on the heater
    {7, 1},   // voltage on the sensitive layer
    {8, 3},   // heater resistance
    {9, 1},   // PWM width
    {10, 1},  // ambient humidity
    {11, 2},  // heater temperature CAT
    {12, 2},  // heater temperature PLT
    {13, 1},  // heater resistance CAT
    {14, 1},  // heater resistance PLT
    {15, 4},  // heater power CAT
    {16, 4},  // heater power PLT
    {17, 4},  // heater power difference dP
    {20, 4}, {21, 4}, {22, 4}, {23, 4}, {24, 4}, {25, 4},
    {26, 4}, {27, 4}, {28, 4}, {29, 4}, {30, 4}, {31, 4},
}};

}  // namespace

std::string LoopValueText(const SensorCalibrationLoopMeasurementsPoint& point, std::size_t slot) {
    const auto field = std::find_if(kFields.begin(), kFields.end(),
                                    [slot](const LoopLogField& f) { return f.slot == slot; });
    // A NaN or an infinity is no measurement: empty, as an invalid value.
    if (field == kFields.end() || !point.valid[slot] || !std::isfinite(point.Float(slot))) {
        return {};
    }
    return FormatFixed(point.Float(slot), field->decimals);
}

std::string FormatLoopLogLine(std::time_t when,
                              const SensorCalibrationLoopMeasurementsPoint& point) {
    std::string line = LocalTimeText(when);
    for (const LoopLogField& field : kFields) {
        std::string value = LoopValueText(point, field.slot);
        std::replace(value.begin(), value.end(), '.', ',');
        line += ';' + value;
    }
    return line;
}

bool LoopLogFile::Write(std::time_t when, const SensorCalibrationLoopMeasurementsPoint& point) {
    return WriteLine(FormatLoopLogLine(when, point));
}

bool LoopLogFile::WriteLine(std::string_view line) {
    return file_.Write(std::string(line) + "\r\n");
}

}  // namespace kavrim
