// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/ScriptedConnector.h"

// A broken promise of the code under test: stop here so that the fuzzer keeps the input.
#define KAVRIM_FUZZ_ASSERT(condition) \
    do {                              \
        if (!(condition)) {           \
            __builtin_trap();         \
        }                             \
    } while (false)

namespace kavrim::fuzz {

using test::Bytes;

// Reads the fuzzer's bytes front to back; past the end every byte reads as 0.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
    std::uint16_t Big16() {
        const std::uint8_t high = Byte();
        return static_cast<std::uint16_t>(high << 8 | Byte());
    }
    // Up to `count` bytes, fewer when the input ends.
    std::string Text(std::size_t count) {
        const std::size_t take = count < size_ - used_ ? count : size_ - used_;
        std::string text(reinterpret_cast<const char*>(data_ + used_), take);
        used_ += take;
        return text;
    }
    Bytes Rest() {
        Bytes rest(data_ + used_, data_ + size_);
        used_ = size_;
        return rest;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

// Cuts `stream` into pieces whose sizes alternate between the two nibbles of `sizes` (plus one),
// each arriving `spacingMs` after the one before.
inline std::vector<test::ScriptedConnector::Piece> Pieces(const Bytes& stream, std::uint8_t sizes,
                                                          std::int64_t spacingMs) {
    const std::size_t size[2] = {static_cast<std::size_t>(sizes & 0x0F) + 1u,
                                 static_cast<std::size_t>(sizes >> 4) + 1u};
    std::vector<test::ScriptedConnector::Piece> pieces;
    std::size_t at = 0;
    for (int i = 0; at < stream.size(); ++i) {
        const std::size_t take = std::min(size[i % 2], stream.size() - at);
        pieces.push_back(
            {10 + i * spacingMs, Bytes(stream.begin() + static_cast<long>(at),
                                       stream.begin() + static_cast<long>(at + take))});
        at += take;
    }
    return pieces;
}

}  // namespace kavrim::fuzz
