// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/RegisterCoding.h"

namespace kavrim::sim {

// Converts between registers and the bytes, 32-bit values and texts they carry. Even byte
// positions fill the high half of a register and odd ones the low half; texts are first laid out
// as bytes and then take the same path. An odd byte count leaves the last low half zero: 01 02 03
// becomes 0x0102, 0x0300.
std::vector<std::uint16_t> RegistersFromWireBytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint16_t> registers((bytes.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned shift = i % 2 == 0 ? 8 : 0;
        registers[i / 2] = static_cast<std::uint16_t>(registers[i / 2] | bytes[i] << shift);
    }
    return registers;
}

std::vector<std::uint8_t> WireBytesFromRegisters(std::span<const std::uint16_t> registers) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(registers.size() * 2);
    for (const std::uint16_t value : registers) {
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return bytes;
}

// 0x12345678 becomes 0x5678, 0x1234.
std::array<std::uint16_t, 2> RegistersFromPair(std::uint32_t value) {
    return {static_cast<std::uint16_t>(value & 0xFFFF), static_cast<std::uint16_t>(value >> 16)};
}

std::uint32_t PairFromRegisters(std::uint16_t low, std::uint16_t high) {
    // Widened before the shift, as a promoted 16-bit value could overflow int.
    return static_cast<std::uint32_t>(high) << 16 | low;
}

// "ABC" in two registers gives 0x4142, 0x4300; excess text is cut without notice.
std::vector<std::uint16_t> RegistersFromText(std::string_view text, std::size_t registers) {
    std::vector<std::uint8_t> bytes(registers * 2, 0);
    for (std::size_t i = 0; i < text.size() && i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(text[i]);
    }
    return RegistersFromWireBytes(bytes);
}

}  // namespace kavrim::sim
