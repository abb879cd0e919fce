/*
 * Fills a register bank with fixed identification texts and a clock. The texts are stored once,
 * while the clock is a handler that asks for the system time on every read.
 */
#include "sim/DefaultRegisters.h"

#include <ctime>

#include "sim/RegisterCoding.h"

namespace kavrim::sim {

void SeedDefaultRegisters(RegisterBank& bank) {
    bank.SetText(kFirmwareVersionRegister, kVersionTextRegisters, kDefaultFirmwareVersion);
    bank.SetText(kModuleFirmwareRegister, kVersionTextRegisters, kDefaultModuleFirmware);
    bank.SetText(kSerialNumberRegister, kSerialNumberRegisters, kDefaultSerialNumber);
    bank.MapInput(kClockRegister, 2, [](std::uint16_t address, std::span<std::uint16_t> out) {
        const auto now = static_cast<std::uint32_t>(std::time(nullptr));
        const auto pair = RegistersFromPair(now);
        for (std::size_t i = 0; i < out.size(); ++i) {
            // The offset allows a read to start at the second register: one register read at
            // 0x0801 gets pair[1], the high half.
            out[i] = pair[address - kClockRegister + i];
        }
        return std::uint8_t{0};
    });
}

}  // namespace kavrim::sim
