// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorChannelSelection.h"

namespace kavrim {
namespace {

constexpr int kWalkedBits = 4;
constexpr int kBeyondWalkedBits = 5;
constexpr int kDetectorChannels = 7;

}  // namespace

int SensorChannelNumber(std::uint32_t channelMask, std::int32_t index) {
    std::int32_t count = 0;
    for (int bit = 0; bit < kWalkedBits; ++bit) {
        if ((channelMask >> bit & 1u) == 0) {
            continue;
        }
        // Tested before counting this bit, so index 0 takes the first set bit.
        if (count == index) {
            return bit + 1;
        }
        ++count;
    }
    return kBeyondWalkedBits;
}

std::vector<SensorChannelEntry> SensorChannelEntries(std::uint32_t channelMask) {
    std::vector<SensorChannelEntry> entries;
    for (int bit = 0; bit < kDetectorChannels; ++bit) {
        if ((channelMask >> bit & 1u) != 0) {
            const auto index = static_cast<std::int32_t>(entries.size());
            entries.push_back({index, bit + 1, SensorChannelNumber(channelMask, index) == bit + 1});
        }
    }
    return entries;
}

int SensorChannelNumber(const CommonBlock& common, std::int32_t index) {
    return SensorChannelNumber(
        static_cast<std::uint32_t>(GetCommonField(common, CommonField::kSensorsMask)), index);
}

}  // namespace kavrim
