// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measurements/ChannelStateText.h"

namespace kavrim {

// Tests the bits by priority and returns at the first match, so a disabled channel hides a fault
// or threshold. The two threshold detail bits count only together with kChannelThresholdExceeded:
// 4 + 8 + 16 gives "превышен порог 2 (вниз)".
std::string ChannelStateText(std::uint8_t state) {
    if (state & kChannelDisabled) {
        return "канал отключен";
    }
    if (state & kChannelSensorFaulty) {
        return "датчик неисправен";
    }
    if (state & kChannelThresholdExceeded) {
        std::string text = (state & kChannelThreshold2) ? "превышен порог 2" : "превышен порог 1";
        if (state & kChannelThresholdLower) {
            text += " (вниз)";
        }
        return text;
    }
    return {};
}

}  // namespace kavrim
