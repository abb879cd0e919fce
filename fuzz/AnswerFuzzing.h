// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrim::fuzz {

enum class Framing { kRtu, kTcp };

// One input of the answer fuzz targets:
//   byte 0     unit identifier of the request
//   byte 1     function: 0, 1, 2 choose 4, 6, 16; any other value is the function code itself
//   bytes 2-3  register address, big-endian
//   bytes 4-5  register count (functions 4 and 16, taken modulo 130) or the value (function 6)
//   byte 6     bit 0 retry, bit 1 fast pacing, bit 2 the detector answers every attempt
//   byte 7     piece sizes: the two nibbles plus one, alternately
//   the rest   the detector's answer
// The answer goes through the answer check directly and, cut into pieces, through a whole
// transaction on a scripted link.
void FuzzAnswer(Framing framing, const std::uint8_t* data, std::size_t size);

}  // namespace kavrim::fuzz
