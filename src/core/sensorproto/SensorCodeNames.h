// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/sensorproto/SensorExchange.h"

namespace kavrim {

// Parameter codes as a user types them (kavrim-cli): the two-letter code, with "2" added for the
// two-value forms of TH, RH and R0 ("TH2", "RH2", "R02"), and "K" for all five coefficients.

// The reads of a typed code: measured values with their error answer where they have one, the
// usual number of values otherwise; "K" reads K0..K4. Empty for an unknown code or LS.
std::vector<SensorRead> ReadsOfTypedCode(std::string_view code);

// The sensor write code that writes or calibrates a typed code: "R0" is the semiconductor
// calibration (33), "R02" the power-mode one (35), "K" all five coefficients (17). None for a
// code without a write.
std::optional<std::int32_t> WriteCodeOfTypedCode(std::string_view code);

}  // namespace kavrim
