// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "core/records/DeviceState.h"

class QComboBox;

namespace kavrim::ui {

// A page's channel list (sensor, terminal and calibration pages): the item index is the channel
// index handed to the engine. Until the detector's channel mask is known it offers 1 to 7; then
// only the channels the mask holds, each under its own number, and one that the selection cannot
// reach ("недоступен") cannot be chosen, so that no two entries reach the same module. The
// choice stays where it can; otherwise the first entry. Rebuilt only when the mask changes.
// While the mask is not known (a read has just begun) the list stays as it is. True when the
// chosen index changed.
bool ShowChannels(QComboBox& list, std::optional<std::uint32_t> channelMask);

// The channel mask of the detector's common block, when it is valid.
std::optional<std::uint32_t> ChannelMaskOf(const DeviceState& state);

}  // namespace kavrim::ui
