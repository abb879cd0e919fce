// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensors/Units.h"

#include <array>
#include <initializer_list>

namespace kavrim {
namespace {

// Turns unit codes into texts and tells which units a class permits. Both tables are indexed
// directly, the texts by unit code and the masks by class, so their order must match the codes of
// UnitCode and the class numbers in the substance table. IsKnownUnit guards both uses.
struct UnitRecord {
    std::string_view identifier;
    std::string_view displayText;
};

constexpr std::array<UnitRecord, kUnitCount> kUnits{{
    {"percentV", "%об."},
    {"mgm3", "мг/м3"},
    {"gm3", "г/м3"},
    {"ppm", "ppm"},
    {"LEL", "%НКПР"},
}};

constexpr std::string_view kUnknownUnit = "?";

// Bit u set: unit code u is allowed.
constexpr unsigned Allow(std::initializer_list<int> codes) {
    unsigned mask = 0;
    for (const int code : codes) {
        mask |= 1u << code;
    }
    return mask;
}

constexpr std::array<unsigned, 5> kUnitClasses{{
    Allow({kUnitPercentVolume, kUnitMgPerM3, kUnitGPerM3, kUnitPpm, kUnitLel}),
    Allow({kUnitPercentVolume, kUnitMgPerM3, kUnitGPerM3, kUnitPpm}),
    Allow({kUnitPercentVolume, kUnitPpm}),
    Allow({kUnitPercentVolume}),
    Allow({kUnitPercentVolume, kUnitLel}),
}};

bool IsKnownUnit(int unitCode) {
    return unitCode >= 0 && unitCode < kUnitCount;
}

}  // namespace

std::string_view UnitIdentifier(int unitCode) {
    return IsKnownUnit(unitCode) ? kUnits[static_cast<std::size_t>(unitCode)].identifier
                                 : kUnknownUnit;
}

std::string_view UnitDisplayText(int unitCode) {
    return IsKnownUnit(unitCode) ? kUnits[static_cast<std::size_t>(unitCode)].displayText
                                 : kUnknownUnit;
}

bool UnitClassAllows(int unitClass, int unitCode) {
    if (unitClass < 0 || unitClass >= static_cast<int>(kUnitClasses.size()) ||
        !IsKnownUnit(unitCode)) {
        return false;
    }
    // The shift binds tighter than the &. Class 4 allows codes 0 and 4, a mask of 17: code 4 gives
    // 17 >> 4 = 1, allowed, and code 1 gives 8, whose lowest bit is 0, refused.
    return (kUnitClasses[static_cast<std::size_t>(unitClass)] >> unitCode & 1u) != 0;
}

}  // namespace kavrim
