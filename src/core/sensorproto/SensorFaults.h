// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kavrim {

// The fault flags of a sensor's error answer ("@ERDT 63,0000000000000101").

inline constexpr int kSensorFaultBits = 32;

// A fault flag text: binary digits, the last one bit 0; '1' sets its bit, anything else leaves
// it clear; digits beyond bit 31 are ignored.
std::uint32_t ParseFaultFlags(std::string_view text);

// The string-table number of a bit's message: 131..141 for the bits the modules define, 142
// ("Неизвестная ошибка") for every other bit, also outside 0..31.
int FaultMessageNumber(int bit);
// The message of a bit (UTF-8).
std::string_view FaultMessage(int bit);
// One message per set bit, from bit 0 up; an unknown bit gives "Неизвестная ошибка" each time.
std::vector<std::string_view> FaultMessages(std::uint32_t mask);

}  // namespace kavrim
