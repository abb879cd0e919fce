// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/ChannelMaskText.h"

#include "core/base/NumberText.h"

namespace kavrim {

std::string ChannelMaskText(std::uint32_t mask) {
    std::string text;
    for (int bit = 31; bit >= 0; --bit) {
        const bool set = ((mask >> bit) & 1u) != 0;
        // Leading zeros are dropped, so a mask of 0 gives an empty text.
        if (set || !text.empty()) {
            text += set ? '1' : '0';
        }
    }
    return text;
}

std::optional<std::int32_t> ParseChannelMask(std::string_view text) {
    const std::string_view digits = TrimSpace(text);
    // The length limit also bounds how often the mask is shifted below.
    if (digits.empty() || digits.size() > kMaxTypedMaskChannels) {
        return std::nullopt;
    }
    std::int32_t mask = 0;
    for (const char c : digits) {
        if (c != '0' && c != '1') {
            return std::nullopt;
        }
        mask = mask << 1 | (c - '0');
    }
    return mask;
}

}  // namespace kavrim
