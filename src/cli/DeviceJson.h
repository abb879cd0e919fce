// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>

#include "core/records/DeviceState.h"

namespace kavrim::cli {

// The device state as one JSON object: null for every item that is not valid; passwords and
// keys as "********" unless showSecrets.
nlohmann::ordered_json DeviceStateJson(const DeviceState& state, bool showSecrets);

}  // namespace kavrim::cli
