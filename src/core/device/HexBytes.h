// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kavrim {

// Hexadecimal texts of the LoRaWAN settings: the device address, the join EUI and the keys.

// 1..maxDigits characters, each 0-9, A-F or a-f.
bool IsHexText(std::string_view text, std::size_t maxDigits);

// Leading white space is skipped and the number ends at the first character that is not a
// hexadecimal digit; digits beyond 32 bits push the high ones out.
std::uint32_t HexTextToUInt32(std::string_view text);

// Two digits per byte in text order, the first one the high nibble; a trailing odd digit fills
// only the high nibble of its byte, bytes without digits are zero and digits beyond the last
// byte are ignored. White space is handled as by HexTextToUInt32.
void HexTextToBytes(std::string_view text, std::span<std::uint8_t> bytes);

// "%02X" per byte.
std::string HexBytesText(std::span<const std::uint8_t> bytes);

}  // namespace kavrim
