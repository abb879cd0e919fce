// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace kavrim::sim {

// How the detector's fixed-size items answer requests that start inside them.

// Copies the requested part of an item that starts at `start`: `out` holds the registers from
// `address` on. The bank has already checked that the request stays inside the item.
void ServeRegisters(std::span<const std::uint16_t> item, std::uint16_t start, std::uint16_t address,
                    std::span<std::uint16_t> out);
// The same for an item kept as a little-endian image (byte 0 first on the wire); an odd last
// byte is zero-padded.
void ServeImage(std::span<const std::uint8_t> image, std::uint16_t start, std::uint16_t address,
                std::span<std::uint16_t> out);

// The detector takes a write to one of its items only as a whole: a write that starts inside the
// item is at the wrong address (exception 2), one of another length carries the wrong quantity
// (exception 3). 0 for a write of exactly the item.
std::uint8_t CheckWholeItem(std::uint16_t start, std::size_t registers, std::uint16_t address,
                            std::size_t written);

}  // namespace kavrim::sim
