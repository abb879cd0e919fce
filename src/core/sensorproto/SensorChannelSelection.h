// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/modbus/DetectorBlocks.h"

namespace kavrim {

// The channel number that "@MWSW" addresses for a 0-based channel index (the position among the
// channels set in the detector's channel mask). Only bits 0..3 of the mask are walked: the
// number is 1 + the bit that is the index-th set one among them, and 5 when fewer than index + 1
// of them are set (also for a negative index). Mask bits 0, 2, 3: index 0 gives 1, 1 gives 3,
// 2 gives 4, 3 gives 5.
int SensorChannelNumber(std::uint32_t channelMask, std::int32_t index);
// The same with the mask of the detector's common block.
int SensorChannelNumber(const CommonBlock& common, std::int32_t index);

// One entry of a page's channel list: the channel index the pages hand to the engine, the
// channel it stands for (1 + its bit in the mask) and whether the selection reaches that
// channel's own module (past the fourth channel of the mask it reaches module 5 only).
struct SensorChannelEntry {
    std::int32_t index = 0;
    int channel = 0;
    bool reachable = true;

    friend bool operator==(const SensorChannelEntry&, const SensorChannelEntry&) = default;
};
// The channels of the mask, in index order, at most as many as the detector has.
std::vector<SensorChannelEntry> SensorChannelEntries(std::uint32_t channelMask);

}  // namespace kavrim
