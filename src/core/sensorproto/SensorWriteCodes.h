// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sensorproto/SensorExchange.h"
#include "core/sensorproto/SensorWriteRequest.h"

namespace kavrim {

// The sensor write codes of WriteSensorValue (1..39) as data.

enum class SensorWriteKind {
    kPlain,                // one write of the parameter with request values 1..valuesSent
    kCoefficients,         // 17: "@WCK0".."@WCK4" with values 1..5, each its own write
    kHeating,              // 18: an answer that is not 0 empties the engine's internal log
    kHeatingTemperature,   // 23: a successful write empties the engine's internal log
    kLowerExplosiveLimit,  // 38: sent as "%.1f" of the value's number; stored with one decimal
    kLogStart,             // 37: two values; the answer is not stored
    kChannelSelection,     // 39: "@MWSW" with the channel at position value 1 (from 1)
};

struct SensorWriteCode {
    std::int32_t code;
    SensorWriteKind kind;
    SensorWrite write;  // coefficients: K0's; channel selection: unused
};

inline constexpr std::int32_t kFirstSensorWriteCode = 1;
inline constexpr std::int32_t kLastSensorWriteCode = 39;
// Codes of the C1 and C2 calibrations, which a running cyclic loop queues.
inline constexpr std::int32_t kCalibratePoint1Code = 3;
inline constexpr std::int32_t kCalibratePoint2Code = 4;

// Nullptr for a code outside 1..39.
const SensorWriteCode* FindSensorWriteCode(std::int32_t code);

// One command of a write request, with the values it carries.
struct PlannedSensorWrite {
    SensorWrite write;
    std::vector<std::string> values;
};

// The parameter writes of a request in order: one, or five for the coefficients (an empty value
// stays in the plan: the command then fails without being sent, and the field ends empty and not
// valid). None for an unknown code and for code 39, which selects a channel instead.
std::vector<PlannedSensorWrite> PlanSensorWrites(const SensorWriteRequest& request);

// Whether a successful write of this kind, with this answer, empties the engine's sensor
// internal log (and posts hook 11 with 0).
bool WriteEmptiesIntlog(SensorWriteKind kind, const SensorReply& reply);

// The value an LE write sends: the number at the start of the text (0 when none) with one
// decimal: "12,34" gives "12.0".
std::string LowerExplosiveLimitText(std::string_view text);

// Code 39: the 0-based channel index from value 1 (its integer minus 1).
std::int32_t ChannelSelectionIndex(const SensorWriteRequest& request);

}  // namespace kavrim
