// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sim/AccessControl.h"
#include "sim/RegisterBank.h"

namespace kavrim::sim {

inline constexpr const char* kDefaultFirmwareVersion = "KT-7 1.04.2";
inline constexpr const char* kDefaultModuleFirmware = "KM-3 2.01.0";
inline constexpr const char* kDefaultSerialNumber = "00000041";
inline constexpr std::uint32_t kDefaultVerificationDate = 1726444800;  // 2024-09-16
// The firmware version texts: 16 characters in 8 registers.
inline constexpr std::uint16_t kVersionTextRegisters = 8;
inline constexpr std::size_t kVersionTextLength = 2 * kVersionTextRegisters;
inline constexpr std::size_t kSerialNumberLength = 8;
inline constexpr std::size_t kDevEuiBytes = 8;

using DevEui = std::array<std::uint8_t, kDevEuiBytes>;

// Who the detector is: firmware versions, serial number, verification date and DevEUI.
struct DetectorIdentity {
    std::string firmwareVersion = kDefaultFirmwareVersion;
    std::string moduleFirmwareVersion = kDefaultModuleFirmware;
    std::string serialNumber = kDefaultSerialNumber;
    std::uint32_t verificationDate = kDefaultVerificationDate;
    std::optional<DevEui> devEui;  // none: one made from the seed
};

// A DevEUI that stays the same for a seed and is never all zeros.
DevEui SeededDevEui(std::uint64_t seed);

// Stores the identification registers: the texts and the DevEUI read only, the serial number
// (0x311C) and the verification date (0x3118) also written, as protected writes of the whole
// item.
void InstallIdentity(RegisterBank& bank, const AccessControl& access,
                     const DetectorIdentity& identity, std::uint64_t seed);

}  // namespace kavrim::sim
