#include "core/sensorproto/SensorState.h"

namespace kavrim {

std::uint32_t ParseFaultFlags(std::string_view text) {
    std::uint32_t flags = 0;
    const std::size_t bits = text.size() < 32 ? text.size() : 32;
    for (std::size_t bit = 0; bit < bits; ++bit) {
        if (text[text.size() - 1 - bit] == '1') {
            flags |= 1u << bit;
        }
    }
    return flags;
}

std::uint32_t SensorState::FaultMask() const {
    std::uint32_t mask = 0;
    for (const SensorValue* fault :
         {&concentrationFault, &ambientTemperatureFault, &heaterTemperatureFault,
          &sensorResistanceFault, &heaterResistanceFault, &ambientHumidityFault,
          &heaterPowerFault}) {
        if (fault->valid) {
            mask |= ParseFaultFlags(fault->text);
        }
    }
    return mask;
}

}  // namespace kavrim
