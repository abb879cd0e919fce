// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/GraphColours.h"

#include <array>

namespace kavrim {
namespace {

// Picks a slot's label and curve colours: the slot number indexes the table, while the
// single-colour style or a slot outside 0..3 takes the grey pair, which keeps the index in range.
constexpr std::array<SlotColours, kGraphSlotCount> kSlotColours = {{
    {{200, 0, 0}, {255, 100, 100}},
    {{0, 200, 0}, {100, 255, 100}},
    {{0, 0, 200}, {100, 100, 255}},
    {{200, 0, 200}, {255, 100, 255}},
}};
constexpr SlotColours kSingleColour = {{64, 64, 64}, {128, 128, 128}};

}  // namespace

SlotColours GraphSlotColours(int slot, bool singleColour) {
    if (singleColour || slot < 0 || slot >= kGraphSlotCount) {
        return kSingleColour;
    }
    return kSlotColours[static_cast<std::size_t>(slot)];
}

}  // namespace kavrim
