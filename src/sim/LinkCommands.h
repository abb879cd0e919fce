// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sim/SimDetector.h"
#include "sim/TextCommandTable.h"

namespace kavrim::sim {

// The detector's own text commands: identification, the pass-through switch to the sensor
// modules and the choice of the sensor channel.
void AddLinkCommands(TextCommandTable& table, DetectorSettings& settings);

}  // namespace kavrim::sim
