// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/sensorproto/SensorParameters.h"
#include "core/sensors/SensorType.h"

namespace kavrim::sim {

// What each type of sensor module answers, and the settings it leaves the factory with.
struct ModuleKind {
    SensorType type;
    // The parameters it reads and, where a parameter has a write verb, writes; nothing else is
    // answered (KS, CA, UT, DT, DV, C1, C2 and the factory and module-data commands are common).
    std::span<const SensorParameter> parameters;
    bool semiconductorPoints;  // S1 and S2 calibrate the signal instead of V1 and V2
    bool heated;               // a heater: WH switches it
    int heaterValues;          // TH and RH answer 1 value or 2 (CAT, PLT); R0 likewise
    bool intlog;               // "@WCL1" reads an internal log
    // Factory settings by code (values of a group separated by commas).
    std::span<const std::pair<SensorParameter, std::string_view>> defaults;
};

// The kind of a catalogue type; SemiCycl, CondTerm, CondConv, PID and unknown texts answer only
// the common commands with V1 and V2.
const ModuleKind& KindOf(SensorType type);
bool Answers(const ModuleKind& kind, SensorParameter parameter);

// Whether a module takes this text as value `index` (from 0) of a write; a write with a value
// it does not take leaves the setting as it was.
bool AcceptsValue(SensorParameter parameter, std::size_t index, std::string_view value);

}  // namespace kavrim::sim
