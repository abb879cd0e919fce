// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kavrim::sim {

// How the detector's values sit in 16-bit registers. "Wire order" is the order of the bytes in a
// frame: register i carries wire bytes 2i (high) and 2i+1 (low). Texts and little-endian images
// are both plain wire bytes; a 32-bit pair puts its low 16 bits in the first register.

std::vector<std::uint16_t> RegistersFromWireBytes(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> WireBytesFromRegisters(std::span<const std::uint16_t> registers);

std::array<std::uint16_t, 2> RegistersFromPair(std::uint32_t value);
std::uint32_t PairFromRegisters(std::uint16_t low, std::uint16_t high);

// The text's bytes in wire order, cut or zero-padded to exactly `registers` registers.
std::vector<std::uint16_t> RegistersFromText(std::string_view text, std::size_t registers);

}  // namespace kavrim::sim
