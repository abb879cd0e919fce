// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace kavrim {

// Bits of a channel's state byte.
enum ChannelStateBit : std::uint8_t {
    kChannelDisabled = 1 << 0,
    kChannelSensorFaulty = 1 << 1,
    kChannelThresholdExceeded = 1 << 2,
    kChannelThresholdLower = 1 << 3,  // the exceeded threshold is a lower one
    kChannelThreshold2 = 1 << 4,      // the exceeded threshold is threshold 2
};

// "канал отключен", "датчик неисправен", "превышен порог 1", "превышен порог 2 (вниз)" ...;
// empty for a channel in order.
std::string ChannelStateText(std::uint8_t state);

}  // namespace kavrim
