// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sensorproto/SensorChannelSelection.h"

namespace kavrim {
namespace {

constexpr int kWalkedBits = 4;
constexpr int kBeyondWalkedBits = 5;

}  // namespace

int SensorChannelNumber(std::uint32_t channelMask, std::int32_t index) {
    std::int32_t count = 0;
    for (int bit = 0; bit < kWalkedBits; ++bit) {
        if ((channelMask >> bit & 1u) == 0) {
            continue;
        }
        if (count == index) {
            return bit + 1;
        }
        ++count;
    }
    return kBeyondWalkedBits;
}

int SensorChannelNumber(const CommonBlock& common, std::int32_t index) {
    return SensorChannelNumber(
        static_cast<std::uint32_t>(GetCommonField(common, CommonField::kSensorsMask)), index);
}

}  // namespace kavrim
