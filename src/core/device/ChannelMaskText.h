// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kavrim {

// The channel polling mask as the user sees and types it: one "1" or "0" per channel, the
// highest channel first.
inline constexpr std::size_t kMaxTypedMaskChannels = 7;

// The most significant set bit first, no leading zeros; a mask of 0 is an empty text.
std::string ChannelMaskText(std::uint32_t mask);

// After trimming, 1..7 characters, each "0" or "1", read left to right; nullopt otherwise.
std::optional<std::int32_t> ParseChannelMask(std::string_view text);

}  // namespace kavrim
