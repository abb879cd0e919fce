// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

#include "core/calibration/GraphGeometry.h"
#include "core/calibration/TextExtent.h"

namespace kavrim {

// Measures a text in the text box's face at a given character height (pixels).
class SizedTextMeasurer {
  public:
    virtual ~SizedTextMeasurer() = default;
    virtual TextExtent Measure(std::string_view text, int characterHeight) const = 0;
};

// Where and how large to draw a text in its box.
struct FittedText {
    GraphPoint topLeft;
    int characterHeight = 0;
    bool operator==(const FittedText&) const = default;
};

// The text box of the calibration page and the stopwatch: one text centred in a rectangle with
// the largest font that lets the first text drawn fit. The chosen height is kept until Reset, so
// a later, longer text is drawn at the same height and may run past the rectangle.
class TextFitter {
  public:
    static constexpr int kDefaultMaxHeight = 200;
    static constexpr int kNoHeight = -1;

    explicit TextFitter(int maxHeight = kDefaultMaxHeight) : maxHeight_(maxHeight) {}

    // Tries heights from the maximum down to 2 and keeps the first at which the text fits the
    // box; keeps none (and returns false) when none fits or the text is empty.
    bool Fit(const GraphRect& box, std::string_view text, const SizedTextMeasurer& measurer);

    // Where to draw the text: fits first when no height is kept. Centred, but never left of the
    // box's left edge. Nothing for an empty text or when no height fits.
    std::optional<FittedText> Place(const GraphRect& box, std::string_view text,
                                    const SizedTextMeasurer& measurer);

    void Reset() { currentHeight_ = kNoHeight; }

    int MaxHeight() const { return maxHeight_; }
    int CurrentHeight() const { return currentHeight_; }
    bool HasHeight() const { return currentHeight_ != kNoHeight; }

  private:
    int maxHeight_;
    int currentHeight_ = kNoHeight;
};

}  // namespace kavrim
