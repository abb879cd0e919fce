// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace kavrim {

struct RgbColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const RgbColour&) const = default;
};

inline constexpr RgbColour kGraphBackgroundColour{255, 255, 255};
inline constexpr RgbColour kGraphGridColour{196, 196, 196};
inline constexpr RgbColour kGraphFrameColour{64, 64, 64};
inline constexpr RgbColour kGraphTimeLabelColour{64, 64, 64};

// Each of the four slots of a pane has its own colour for its labels and legend and a lighter
// one for its curve; in the single-colour style (the measurement panes) all slots are grey.
struct SlotColours {
    RgbColour label;
    RgbColour curve;
};

inline constexpr int kGraphSlotCount = 4;

SlotColours GraphSlotColours(int slot, bool singleColour);

}  // namespace kavrim
