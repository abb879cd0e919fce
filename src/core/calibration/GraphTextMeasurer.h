// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "core/calibration/TextExtent.h"

namespace kavrim {

// The two fonts of a graph pane: the sans-serif face at a character height of 11 pixels, of
// normal weight and bold.
enum class GraphFont { kNormal, kBold };

inline constexpr int kGraphFontHeight = 11;

// Measures texts in the pane's fonts; the window layer answers from its font metrics, tests
// from a fixed-width fake. Texts are UTF-8.
class GraphTextMeasurer {
  public:
    virtual ~GraphTextMeasurer() = default;
    virtual TextExtent Measure(std::string_view text, GraphFont font) const = 0;
};

}  // namespace kavrim
