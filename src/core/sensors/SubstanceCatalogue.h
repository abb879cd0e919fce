// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace kavrim {

// The fixed catalogue of substances a sensor channel can measure, with their measuring ranges.
// Every look-up takes indexes as they come from a profile, a grid or the detector and never
// fails: an index out of range gives the fallback noted beside it.

inline constexpr int kSubstanceCount = 31;
inline constexpr int kMaxRangesPerSubstance = 5;
inline constexpr int kOxygenSubstance = 6;
inline constexpr int kOxygenInHydrogenRange = 3;  // "O2@H2"

// The catalogue's -1: a range without that threshold.
inline constexpr float kNoCatalogueThreshold = -1.0f;

struct RangeLimits {
    float lower = 0;
    float upper = 0;
    float threshold1 = 0;  // kNoCatalogueThreshold: none
    float threshold2 = 0;
};

std::string_view SubstanceFormula(int substance);  // "?"
std::string_view SubstanceCas(int substance);      // "?"
// Formula, " (", CAS number, ")": "NO2 (10102-44-0)"; "? (?)" for an unknown substance.
std::string AnalyteLabel(int substance);
int SubstanceUnitClass(int substance);  // -1
int RangeCount(int substance);          // 0

// A range is known when the substance is known and the range is below its range count.
std::string_view RangeName(int substance, int range);             // "?"
int RangeUnitCode(int substance, int range);                      // kUnitNone
std::string_view RangeUnitIdentifier(int substance, int range);   // "?"
std::string_view RangeUnitDisplayText(int substance, int range);  // "?"
RangeLimits RangeLimitsOf(int substance, int range);              // all 0

// True when the substance's unit class allows the unit; false for an unknown substance.
bool UnitAllowed(int substance, int unitCode);

}  // namespace kavrim
