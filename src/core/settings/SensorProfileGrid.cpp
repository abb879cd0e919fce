// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/SensorProfileGrid.h"

#include <algorithm>
#include <array>

#include "core/base/NumberText.h"
#include "core/sensors/AlarmThresholds.h"
#include "core/sensors/ConcentrationFormat.h"
#include "core/sensors/SubstanceCatalogue.h"
#include "core/sensors/Units.h"

namespace kavrim {
namespace {

using Editor = SensorRowEditor;

// Turns a SensorProfile into the cells of the parameter grid and turns the user's edits back into
// the profile. A drop-down row passes through three functions: SensorRowOptions lists the items,
// SensorSelectedOption gives the index of the current one, and EditSensorOption takes an index
// back, so all three must count in the same order. The profile may hold markers that mean "the
// range's" or "the catalogue's"; they are resolved only when a value is shown and stay in the
// profile as markers. The table below is indexed by SensorGridRowIndex, so its order must follow
// that enum.
constexpr std::array<SensorGridRow, kSensorGridRowCount> kRows = {{
    {"Параметры сенсора", Editor::kGroupCheck, 0},
    {"Код аналита", Editor::kDropDown, kSubstanceCount},
    {"Номер диапазона", Editor::kDropDown, kMaxRangesPerSubstance},
    {"Единицы измерения", Editor::kDropDown, kUnitCount},
    {"Параметры канала", Editor::kGroupCheck, 0},
    {"Опрос канала", Editor::kDropDown, 2},
    {"Автокалибровка", Editor::kDropDown, 2},
    {"Единицы отображения", Editor::kDropDown, kUnitCount},
    {"Верхний предел измерения", Editor::kFloat, 0},
    {"Нижний предел измерения", Editor::kFloat, 0},
    {"Верхний порог 1", Editor::kFloat, 0},
    {"Верхний порог 2", Editor::kFloat, 0},
    {"Нижний порог 1", Editor::kFloat, 0},
    {"Нижний порог 2", Editor::kFloat, 0},
}};

// Item 0 is off and item 1 is on. EditSensorOption stores the chosen index as the value itself, so
// swapping the texts would invert the meaning of stored profiles.
constexpr std::array<std::string_view, 2> kPollingTexts = {"запрещен", "разрешен"};
constexpr std::array<std::string_view, 2> kAutoCalibrationTexts = {"отключена", "включена"};
// SensorReadBack.cpp spells the same words for thresholds absent from the record; a change here
// alone would make the two columns differ.
constexpr std::string_view kNoThreshold = "не установлен";

// A limit of the profile counts when it is above this; below, the range's limit stands.
constexpr float kOwnLimitFrom = -0.001f;

// The position in the list is the unit code, so a chosen index can be stored directly as utCode or
// printCode. Sorting or filtering the list would break that.
std::vector<std::string> UnitTexts() {
    std::vector<std::string> texts;
    texts.reserve(kUnitCount);
    for (int code = 0; code < kUnitCount; ++code) {
        texts.emplace_back(UnitDisplayText(code));
    }
    return texts;
}

// The profile's threshold behind a threshold row; nullptr for any other row.
float SensorProfile::*ThresholdMember(int row) {
    // Showing and editing share this one mapping. EditSensorFloat takes nullptr as "not a
    // threshold row", while ThresholdText uses the result without a check.
    switch (row) {
        case kUpperThreshold1Row:
            return &SensorProfile::thUp1;
        case kUpperThreshold2Row:
            return &SensorProfile::thUp2;
        case kLowerThreshold1Row:
            return &SensorProfile::thDn1;
        case kLowerThreshold2Row:
            return &SensorProfile::thDn2;
        default:
            return nullptr;
    }
}

// An empty result means either that the catalogue has no default for this threshold or that the
// row is not a threshold row.
std::optional<float> CatalogueThreshold(int row, const SensorProfile& profile) {
    const AlarmThresholds defaults = DefaultAlarmThresholds(profile.casIndex, profile.rangeIndex);
    switch (row) {
        case kUpperThreshold1Row:
            return defaults.upper1;
        case kUpperThreshold2Row:
            return defaults.upper2;
        case kLowerThreshold1Row:
            return defaults.lower1;
        case kLowerThreshold2Row:
            return defaults.lower2;
        default:
            return std::nullopt;
    }
}

// The row must be one of the four threshold rows, because the member pointer is used unchecked.
std::string ThresholdText(int row, const SensorProfile& profile) {
    std::string text(kNoThreshold);
    if (const std::optional<float> fromCatalogue = CatalogueThreshold(row, profile)) {
        text = FormatConcentration(*fromCatalogue);
    }
    const float own = profile.*ThresholdMember(row);
    // An own value below the marker replaces the catalogue's text. With a catalogue default of 20,
    // an own 5 shows 5, an own 0 or -1 shows "не установлен", and a value from
    // kCatalogueThresholdFrom up leaves the 20 in place.
    if (own < kCatalogueThresholdFrom) {
        text = own > 0 ? FormatConcentration(own) : std::string(kNoThreshold);
    }
    return text;
}

// Units, limits and thresholds go back to the range's and the catalogue's.
void ResetRangeOverrides(SensorProfile& profile) {
    // Substance, range, polling and automatic calibration are left alone. Without this reset an
    // upper limit of 50 entered for the old range would be carried over to the new one.
    profile.utCode = kRangeUnit;
    profile.printCode = kRangeUnit;
    profile.ch = kRangeLimit;
    profile.cl = kRangeLimit;
    profile.thUp1 = profile.thUp2 = profile.thDn1 = profile.thDn2 = kUnsetThreshold;
}

// An index of -1, as for an empty selection, becomes unit 0. Stored as it is, a negative code
// would read as "the range's unit".
int UnitIndexOrZero(int index) {
    return index >= 0 && index < kUnitCount ? index : 0;
}

}  // namespace

std::span<const SensorGridRow> SensorGridRows() {
    return kRows;
}

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const SensorGridRow* SensorGridRowAt(int row) {
    return row >= 0 && row < kSensorGridRowCount ? &kRows[static_cast<std::size_t>(row)] : nullptr;
}

// The strict comparisons keep the group rows themselves out: 3 gives 0, 5 and 13 give 4, while 0,
// 4, -1 and 14 give nullopt.
std::optional<int> SensorRowGroup(int row) {
    if (row > kSensorGroupRow && row < kChannelGroupRow) {
        return kSensorGroupRow;
    }
    if (row > kChannelGroupRow && row < kSensorGridRowCount) {
        return kChannelGroupRow;
    }
    return std::nullopt;
}

// Code 0 is a unit of its own, so only negative codes fall back to the range. There is no upper
// bound here; SensorSelectedOption checks that for the drop-down.
int ProfileMeasurementUnit(const SensorProfile& profile) {
    return profile.utCode >= 0 ? profile.utCode
                               : RangeUnitCode(profile.casIndex, profile.rangeIndex);
}

// The fallback is the range's unit, not the profile's measurement unit: with utCode 2 and a
// negative printCode this still gives the range's.
int ProfileDisplayUnit(const SensorProfile& profile) {
    return profile.printCode >= 0 ? profile.printCode
                                  : RangeUnitCode(profile.casIndex, profile.rangeIndex);
}

std::vector<std::string> SensorRowOptions(int row, const SensorProfile& profile) {
    std::vector<std::string> options;
    switch (row) {
        case kAnalyteRow:
            for (int substance = 0; substance < kSubstanceCount; ++substance) {
                options.push_back(AnalyteLabel(substance));
            }
            break;
        case kRangeRow:
            // The list follows casIndex, so it has to be fetched again after the substance
            // changes.
            for (int range = 0; range < RangeCount(profile.casIndex); ++range) {
                options.emplace_back(RangeName(profile.casIndex, range));
            }
            break;
        case kMeasurementUnitRow:
        case kDisplayUnitRow:
            options = UnitTexts();
            break;
        case kPollingRow:
            options.assign(kPollingTexts.begin(), kPollingTexts.end());
            break;
        case kAutoCalibrationRow:
            options.assign(kAutoCalibrationTexts.begin(), kAutoCalibrationTexts.end());
            break;
        default:
            break;
    }
    return options;
}

std::optional<int> SensorSelectedOption(int row, const SensorProfile& profile) {
    // A code outside the list gives no selection instead of a wrong item: rangeIndex 2 with two
    // ranges gives nullopt.
    const auto within = [](int value, int count) {
        return value >= 0 && value < count ? std::optional<int>(value) : std::nullopt;
    };
    switch (row) {
        case kAnalyteRow:
            return within(profile.casIndex, kSubstanceCount);
        case kRangeRow:
            return within(profile.rangeIndex, RangeCount(profile.casIndex));
        case kMeasurementUnitRow:
            return within(ProfileMeasurementUnit(profile), kUnitCount);
        case kDisplayUnitRow:
            return within(ProfileDisplayUnit(profile), kUnitCount);
        case kPollingRow:
            return profile.enabled != 0 ? 1 : 0;
        case kAutoCalibrationRow:
            return profile.autoc != 0 ? 1 : 0;
        default:
            return std::nullopt;
    }
}

std::string SensorValueToWriteText(int row, const SensorProfile& profile) {
    const RangeLimits limits = RangeLimitsOf(profile.casIndex, profile.rangeIndex);
    switch (row) {
        case kAnalyteRow:
            return AnalyteLabel(profile.casIndex);
        case kRangeRow:
            return std::string(RangeName(profile.casIndex, profile.rangeIndex));
        case kMeasurementUnitRow:
            return std::string(UnitDisplayText(ProfileMeasurementUnit(profile)));
        case kPollingRow:
            // Reducing the value to 0 or 1 keeps the index inside the two texts even when the
            // profile holds another non-zero number.
            return std::string(kPollingTexts[profile.enabled != 0 ? 1 : 0]);
        case kAutoCalibrationRow:
            return std::string(kAutoCalibrationTexts[profile.autoc != 0 ? 1 : 0]);
        case kDisplayUnitRow:
            return std::string(UnitDisplayText(ProfileDisplayUnit(profile)));
        case kUpperLimitRow:
            // A stored 0 counts as an own limit, and so does -0.0005; -1 brings in the range's.
            // BuildRecord applies the same test, so the grid shows the limits that would be
            // written.
            return FormatConcentration(profile.ch > kOwnLimitFrom ? profile.ch : limits.upper);
        case kLowerLimitRow:
            return FormatConcentration(profile.cl > kOwnLimitFrom ? profile.cl : limits.lower);
        case kUpperThreshold1Row:
        case kUpperThreshold2Row:
        case kLowerThreshold1Row:
        case kLowerThreshold2Row:
            return ThresholdText(row, profile);
        default:
            return {};
    }
}

// True means that the row takes options, even when the index was outside the list and had to be
// replaced.
bool EditSensorOption(int row, int index, SensorProfile& profile) {
    switch (row) {
        case kAnalyteRow:
            profile.casIndex = index >= 0 && index < kSubstanceCount ? index : 0;
            // A substance with several ranges starts on its second one, index 1; with a single
            // range it is 0. casIndex must be set first, as RangeCount reads it.
            profile.rangeIndex = RangeCount(profile.casIndex) > 1 ? 1 : 0;
            ResetRangeOverrides(profile);
            return true;
        case kRangeRow:
            profile.rangeIndex = index >= 0 && index < RangeCount(profile.casIndex) ? index : 0;
            // Choosing the range that is already selected also drops the overrides.
            ResetRangeOverrides(profile);
            return true;
        case kMeasurementUnitRow:
            // Only the code changes; limits and thresholds keep their numbers and are not
            // converted to the new unit.
            profile.utCode = UnitIndexOrZero(index);
            return true;
        case kDisplayUnitRow:
            profile.printCode = UnitIndexOrZero(index);
            return true;
        case kPollingRow:
            profile.enabled = index;
            return true;
        case kAutoCalibrationRow:
            profile.autoc = index;
            return true;
        default:
            return false;
    }
}

bool EditSensorFloat(int row, std::string_view text, SensorProfile& profile) {
    // A decimal comma, as typed on a Russian keyboard, is a decimal point: "0,44" is not 0.
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    // Text without a number gives 0, which each row reads differently: the range's limit for the
    // upper limit, an own limit of 0 for the lower one, and no threshold for a threshold row.
    const float value = LeadingFloat(number);
    switch (row) {
        case kUpperLimitRow:
            profile.ch = value > 0 ? value : kRangeLimit;
            return true;
        case kLowerLimitRow:
            profile.cl = value >= 0 ? value : kRangeLimit;
            return true;
        default:
            break;
    }
    if (float SensorProfile::*threshold = ThresholdMember(row)) {
        // Stored as typed: the meaning of 0, negative and very large values is settled when the
        // threshold is shown or written.
        profile.*threshold = value;
        return true;
    }
    return false;
}

// Each switch is a single flag of the ParameterProfile, so it applies to the sensors of all
// channels; the values under the group are not touched.
bool EditSensorGroup(int row, bool checked, ParameterProfile& profile) {
    if (row == kSensorGroupRow) {
        profile.wrSensor = checked;
        return true;
    }
    if (row == kChannelGroupRow) {
        profile.wrModbus = checked;
        return true;
    }
    return false;
}

bool SensorGroupChecked(int row, const ParameterProfile& profile) {
    // Any row other than the two group rows reads as unchecked.
    return row == kSensorGroupRow ? profile.wrSensor : row == kChannelGroupRow && profile.wrModbus;
}

}  // namespace kavrim
