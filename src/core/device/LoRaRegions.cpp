// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/LoRaRegions.h"

#include <array>

namespace kavrim {
namespace {

constexpr std::array<std::string_view, kLoRaRegionCount> kRegionNames{
    "AS923", "AU915", "CN470", "CN779", "EU433", "EU868", "KR920", "IN865", "US915", "RU864",
};

}  // namespace

std::span<const std::string_view> LoRaRegionNames() {
    return kRegionNames;
}

std::string_view LoRaRegionName(std::int64_t code) {
    // Checked before the cast, which would turn a negative code into a huge index.
    if (code < 0 || code >= kLoRaRegionCount) {
        code = kDefaultLoRaRegion;
    }
    return kRegionNames[static_cast<std::size_t>(code)];
}

}  // namespace kavrim
