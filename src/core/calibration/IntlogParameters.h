// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/sensorproto/SensorState.h"
#include "core/sensors/SensorType.h"

namespace kavrim {

// How the log parameter lists of the PID and log panels show and write the log parameters (the
// "@RRLP" group: codes P1, P2, P3 and the period code, which is the period in ms minus 1).

// The items of a P1..P3 list, "нет" first: the semiconductor's names of codes 0..6; the
// power-mode sensor's names of codes 0 and 2..6 (it has no code 1).
std::vector<std::string_view> IntlogParameterItems(SensorType type);
// The item that shows a code; any code the list has no item for shows "нет" (item 0).
int IntlogItemOfCode(SensorType type, std::int64_t code);
// The code an item writes.
std::int64_t IntlogCodeOfItem(SensorType type, int item);

// The logging periods offered, in milliseconds; shown as "%d мс".
inline constexpr std::array<int, 7> kIntlogPeriodsMs = {1, 2, 5, 10, 20, 50, 100};
// The first period longer than the code (code 0 is 1 ms, code 19 is 20 ms); none from 100 on.
std::optional<int> IntlogPeriodItem(std::int64_t periodCode);

// The names of the list view's columns 1..3: those of the non-zero codes among P1..P3, in that
// order, from column 1 on without gaps (codes without a name are left out).
std::vector<std::string_view> IntlogColumnNames(SensorType type, const SensorState& sensor);

}  // namespace kavrim
