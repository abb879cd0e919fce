// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sensorproto/SensorIntlog.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensors/SensorType.h"

namespace kavrim {

// The name of a logged quantity (a parameter code of the log parameters) for the sensor type
// whose log it is: the semiconductor's names, the power-mode sensor's names (which has none for
// code 1); none for any other code or type.
std::optional<std::string_view> IntlogParameterName(SensorType type, std::int64_t code);

// The lines of the internal-log file ("intlog.csv") in Windows-1251 (the texts as the sensor sent
// them, the names converted), without line ends: "PID P:.. I:..
// D:.." when the PID group is valid; the names of P1, P2, P3 joined by ";" (those without a name
// left out) when the log parameters are valid and give any; then each record's non-empty texts
// joined by ";", records that give nothing left out. Every "." becomes ",".
std::vector<std::string> IntlogFileLines(const SensorIntlog& log, const SensorState& sensor);

// The file in Windows-1251 with CR LF, written whole or not at all; false when it cannot be.
bool WriteIntlogFile(const std::string& path, const SensorIntlog& log, const SensorState& sensor);

}  // namespace kavrim
