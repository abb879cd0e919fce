// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kavrim {

// Concentration units. The code is what the detector's channel configuration, the measurement
// journal and the profiles store.
enum UnitCode : int {
    kUnitPercentVolume = 0,
    kUnitMgPerM3 = 1,
    kUnitGPerM3 = 2,
    kUnitPpm = 3,
    kUnitLel = 4,
    kUnitNone = 5,  // a range that has no unit
};

inline constexpr int kUnitCount = 5;

// The text a sensor module takes as its measurement unit; "?" for an unknown code.
std::string_view UnitIdentifier(int unitCode);
// The text the user sees; "?" for an unknown code.
std::string_view UnitDisplayText(int unitCode);

// Every substance belongs to a unit class (0..4) that limits the units it may be measured and
// shown in. An unknown class allows nothing.
bool UnitClassAllows(int unitClass, int unitCode);

}  // namespace kavrim
