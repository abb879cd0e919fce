// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings/ParameterProfile.h"
#include "core/settings/SensorProfile.h"

namespace kavrim {

// The rows of the sensor parameter grid and how they show and edit a channel's SensorProfile.
// Rows 1-3 are written to the sensor module (group "Параметры сенсора", switch WrSensor), rows
// 5-13 to the detector's channel record (group "Параметры канала", switch WrModbus).
enum SensorGridRowIndex : int {
    kSensorGroupRow = 0,
    kAnalyteRow = 1,
    kRangeRow = 2,
    kMeasurementUnitRow = 3,
    kChannelGroupRow = 4,
    kPollingRow = 5,
    kAutoCalibrationRow = 6,
    kDisplayUnitRow = 7,
    kUpperLimitRow = 8,
    kLowerLimitRow = 9,
    kUpperThreshold1Row = 10,
    kUpperThreshold2Row = 11,
    kLowerThreshold1Row = 12,
    kLowerThreshold2Row = 13,
    kSensorGridRowCount = 14,
};

enum class SensorRowEditor {
    kGroupCheck,  // the group's write switch
    kDropDown,    // a list of options, index = key
    kFloat,       // a number edit
};

struct SensorGridRow {
    std::string_view label;
    SensorRowEditor editor;
    int visibleItems;  // drop-downs: how many items the open list shows
};

std::span<const SensorGridRow> SensorGridRows();
// Nullptr outside 0..13.
const SensorGridRow* SensorGridRowAt(int row);
// The group row (0 or 4) a value row belongs to; nullopt for group rows and unknown rows.
std::optional<int> SensorRowGroup(int row);

// The items of a drop-down row (the range names depend on the substance); empty for the others.
std::vector<std::string> SensorRowOptions(int row, const SensorProfile& profile);
// The item that stands for the profile value; nullopt when none does or the row is no drop-down.
std::optional<int> SensorSelectedOption(int row, const SensorProfile& profile);

// Column 2, the value to write, with the concentration format for numbers: the range's values
// where the profile says "the range's", the catalogue's default thresholds where it says "the
// catalogue's", "не установлен" for no threshold.
std::string SensorValueToWriteText(int row, const SensorProfile& profile);

// Edits; false when the row takes no edit of that kind. A choice outside the list gives 0; a
// new substance or range returns units, limits and thresholds to "the range's" and "the
// catalogue's". Float texts are read as the number at their start (0 when none; a decimal comma
// counts as a point): an upper limit
// not above 0 and a negative lower limit mean the range's limit.
bool EditSensorOption(int row, int index, SensorProfile& profile);
bool EditSensorFloat(int row, std::string_view text, SensorProfile& profile);
// The check mark of group row 0 (WrSensor) or 4 (WrModbus).
bool EditSensorGroup(int row, bool checked, ParameterProfile& profile);
bool SensorGroupChecked(int row, const ParameterProfile& profile);

// The unit a profile measures in and the one it shows: its own code, else the range's unit.
int ProfileMeasurementUnit(const SensorProfile& profile);
int ProfileDisplayUnit(const SensorProfile& profile);

}  // namespace kavrim
