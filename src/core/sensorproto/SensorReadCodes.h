// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

#include "core/sensorproto/SensorExchange.h"
#include "core/sensors/SensorType.h"

namespace kavrim {

// The reads of the sensor operations, as data: each entry is one "@RR" command that a sequence
// runs and stores by the rules of SensorStateStore.h.

// Sensor read codes of ReadSensorValue: 0..36. Code 16 reads K0..K4 in turn; code 32 is R0 as
// one value, 34 as two; any other code reads nothing.
inline constexpr std::int32_t kLastSensorReadCode = 36;
std::span<const SensorRead> ReadsOfReadCode(std::int32_t code);

// The sensor type read: mandatory, with the retry flag, in RereadSensor.
inline constexpr SensorRead kSensorTypeRead{SensorParameter::KS};

// ReadSensorParameters after the channel selection: CA, KS, UT, V1, C1, V2, C2. Then S1 only
// when V1 is not valid afterwards, and S2 only when V2 is not.
std::span<const SensorRead> SensorParameterReads();
inline constexpr SensorRead kSignalPoint1Fallback{SensorParameter::S1};
inline constexpr SensorRead kSignalPoint2Fallback{SensorParameter::S2};

// RereadSensor after the type read, by the type the sensor reported: what the type's panels
// show. Types without panels (and a type that is not valid) read nothing.
std::span<const SensorRead> RereadReads(SensorType type);

}  // namespace kavrim
