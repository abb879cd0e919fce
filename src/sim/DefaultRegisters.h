#pragma once

#include <cstdint>

#include "sim/RegisterBank.h"

namespace kavrim::sim {

// Where a fresh detector keeps what it answers before any state file is loaded.
inline constexpr std::uint16_t kClockRegister = 0x0800;            // pair, computed
inline constexpr std::uint16_t kFirmwareVersionRegister = 0x3116;  // text, 8 registers
inline constexpr std::uint16_t kModuleFirmwareRegister = 0x311A;   // text, 8 registers
inline constexpr std::uint16_t kSerialNumberRegister = 0x311C;     // text, 4 registers
inline constexpr std::uint16_t kVersionTextRegisters = 8;
inline constexpr std::uint16_t kSerialNumberRegisters = 4;

inline constexpr const char* kDefaultFirmwareVersion = "KT-7 1.04.2";
inline constexpr const char* kDefaultModuleFirmware = "KM-3 2.01.0";
inline constexpr const char* kDefaultSerialNumber = "00000041";

// Identification texts, the serial number and a clock that reads the system time (seconds since
// 1970 UTC, low register first).
void SeedDefaultRegisters(RegisterBank& bank);

}  // namespace kavrim::sim
