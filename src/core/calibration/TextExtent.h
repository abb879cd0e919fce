// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kavrim {

// The size of a drawn text in pixels, as the window layer's font metrics give it.
struct TextExtent {
    int width = 0;
    int height = 0;
    bool operator==(const TextExtent&) const = default;
};

}  // namespace kavrim
