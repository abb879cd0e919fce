// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace kavrim {

// The detector's structures travel as little-endian memory images.
inline std::uint32_t LoadLe32(const std::uint8_t* bytes) {
    // Bytes 78 56 34 12 (hex) give 0x12345678. Widening before the shift keeps the top byte out of
    // a signed int's sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void StoreLe32(std::uint8_t* bytes, std::uint32_t value) {
    bytes[0] = static_cast<std::uint8_t>(value);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
    bytes[2] = static_cast<std::uint8_t>(value >> 16);
    bytes[3] = static_cast<std::uint8_t>(value >> 24);
}

inline std::int32_t LoadLeI32(const std::uint8_t* bytes) {
    return static_cast<std::int32_t>(LoadLe32(bytes));
}

inline void StoreLeI32(std::uint8_t* bytes, std::int32_t value) {
    StoreLe32(bytes, static_cast<std::uint32_t>(value));
}

// Keeps the bit pattern: 0x3F800000 becomes 1.0f. Compare with kAbsentValue before converting,
// since that pattern is a NaN.
inline float FloatFromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}
inline std::uint32_t BitsFromFloat(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// A 32-bit measurement field with this pattern holds no value.
inline constexpr std::uint32_t kAbsentValue = 0xFFFFFFFFu;

}  // namespace kavrim
