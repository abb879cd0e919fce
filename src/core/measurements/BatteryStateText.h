// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// The battery state as the measurements page and the measurement log show it: state 0 shows
// the charge ("заряд 57%"), the others a fixed text; an unknown state is empty.
std::string BatteryStateText(std::int32_t state, std::int32_t charge);

}  // namespace kavrim
