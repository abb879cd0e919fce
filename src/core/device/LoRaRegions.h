// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kavrim {

// LoRaWAN regions by the code the detector keeps in its LoRaWAN block.
inline constexpr int kLoRaRegionCount = 10;
inline constexpr int kDefaultLoRaRegion = 9;  // "RU864"

// The names in code order, for drop-downs.
std::span<const std::string_view> LoRaRegionNames();

// A code outside 0..9 is shown as the default region.
std::string_view LoRaRegionName(std::int64_t code);

}  // namespace kavrim
