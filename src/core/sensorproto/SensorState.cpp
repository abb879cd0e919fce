// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorState.h"

namespace kavrim {
namespace {

// Evaluates the sensor state's error values and its type text. FaultValues gathers the addresses
// of the seven error values from a const or a mutable state, and the mask, the test and the
// clearing all walk that list. An error value missing from it would be ignored by all three.
template <typename State, typename Value>
auto FaultValues(State& state) -> std::array<Value*, 7> {
    return {&state.concentrationFault,     &state.ambientTemperatureFault,
            &state.heaterTemperatureFault, &state.sensorResistanceFault,
            &state.heaterResistanceFault,  &state.ambientHumidityFault,
            &state.heaterPowerFault};
}

}  // namespace

std::uint32_t SensorState::FaultMask() const {
    std::uint32_t mask = 0;
    for (const SensorValue* fault : FaultValues<const SensorState, const SensorValue>(*this)) {
        // ClearFaultFlags leaves old texts behind, so only valid ones may count. Valid texts "101"
        // and "10" give 5 | 2 = 7.
        if (fault->valid) {
            mask |= ParseFaultFlags(fault->text);
        }
    }
    return mask;
}

bool SensorState::HasValidFault() const {
    for (const SensorValue* fault : FaultValues<const SensorState, const SensorValue>(*this)) {
        if (fault->valid) {
            return true;
        }
    }
    return false;
}

void SensorState::ClearFaultFlags() {
    for (SensorValue* fault : FaultValues<SensorState, SensorValue>(*this)) {
        fault->valid = false;
    }
}

SensorType SensorState::Type() const {
    return sensorType.valid ? SensorTypeFromText(sensorType.text) : SensorType::Other;
}

}  // namespace kavrim
