// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurements/BatteryStateText.h"

#include <array>

namespace kavrim {

// Picks the text by state code: 0 is built from the charge, 1 to 5 index a fixed table, anything
// else gives an empty string.
std::string BatteryStateText(std::int32_t state, std::int32_t charge) {
    static const std::array<const char*, 6> kTexts = {
        nullptr,                 // 0: the charge in %
        "идет заряд...",         // 1
        "полностью заряжен",     // 2
        "низкая температура!",   // 3
        "высокая температура!",  // 4
        "отсутствует",           // 5
    };
    // Must come before the lookup: entry 0 is null, and a std::string cannot be built from a null
    // pointer.
    if (state == 0) {
        return "заряд " + std::to_string(static_cast<std::uint32_t>(charge)) + "%";
    }
    if (state < 0 || state >= static_cast<std::int32_t>(kTexts.size())) {
        return {};
    }
    return kTexts[static_cast<std::size_t>(state)];
}

}  // namespace kavrim
