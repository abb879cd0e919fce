// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calibration/TextFitter.h"

#include <algorithm>

namespace kavrim {
namespace {

// Finds one character height for a text box and centres texts at that height. Place calls Fit only
// while no height is kept; Fit stores its result in currentHeight_, which later calls reuse until
// Reset. Sizes come from the caller's measurer.
constexpr int kSmallestHeight = 2;

}  // namespace

bool TextFitter::Fit(const GraphRect& box, std::string_view text,
                     const SizedTextMeasurer& measurer) {
    // Dropped first, so a failed fit leaves no height and the next Place tries again.
    currentHeight_ = kNoHeight;
    if (text.empty()) {
        return false;
    }
    for (int height = maxHeight_; height >= kSmallestHeight; --height) {
        const TextExtent extent = measurer.Measure(text, height);
        if (extent.width <= box.Width() && extent.height <= box.Height()) {
            currentHeight_ = height;
            return true;
        }
    }
    return false;
}

std::optional<FittedText> TextFitter::Place(const GraphRect& box, std::string_view text,
                                            const SizedTextMeasurer& measurer) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (!HasHeight() && !Fit(box, text, measurer)) {
        return std::nullopt;
    }
    const TextExtent extent = measurer.Measure(text, currentHeight_);
    // A text 120 wide in a box 100 wide would start 10 left of it; the maximum moves it back to
    // the edge.
    const int x = std::max(box.left + (box.Width() - extent.width) / 2, box.left);
    const int y = box.top + (box.Height() - extent.height) / 2;
    return FittedText{{x, y}, currentHeight_};
}

}  // namespace kavrim
