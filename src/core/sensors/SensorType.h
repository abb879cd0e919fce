// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace kavrim {

// The kind of a sensor module, from the type text it reports. It chooses the settings panel,
// the calibration panel and the additional-parameters dialog, and goes into byte 3 of the
// detector's channel record.
enum class SensorType : int {
    OptoDyn = 0,
    OptoMIP = 1,
    Elchem = 2,  // also "ElchLP"
    Oksik = 3,
    SemiCycl = 4,
    Semi = 5,
    TcatBrdg = 6,
    TcatPWR = 7,
    CondTerm = 8,
    CondConv = 9,
    PID = 10,
    MIPEX = 11,
    Other = 12,  // any other text, an empty one, or no valid text at all
};

// Case-insensitive, white space at both ends ignored.
SensorType SensorTypeFromText(std::string_view typeText);

// The type's text as a module reports it ("Elchem" for Elchem); empty for Other.
std::string_view SensorTypeText(SensorType type);

inline int SensorTypeIndex(std::string_view typeText) {
    return static_cast<int>(SensorTypeFromText(typeText));
}

}  // namespace kavrim
