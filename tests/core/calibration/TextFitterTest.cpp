// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calibration/TextFitter.h"

namespace kavrim {
namespace {

// Characters half as wide as the character height; the text as high as the character height.
// Remembers every height it was asked about.
class RecordingMeasurer : public SizedTextMeasurer {
  public:
    // The product is formed before the halving, so an odd one loses its half pixel: three
    // characters at 5 give 15 / 2 = 7. Four characters come out exactly twice as wide as their
    // height.
    TextExtent Measure(std::string_view text, int characterHeight) const override {
        heights.push_back(characterHeight);
        return {static_cast<int>(text.size()) * characterHeight / 2, characterHeight};
    }

    // Mutable because Measure is const in the interface. Nothing clears it, so within one test it
    // grows over every call made with the same measurer.
    mutable std::vector<int> heights;
};

class TextFitterTest : public testing::Test {
  protected:
    TextFitter fitter_;
    RecordingMeasurer measurer_;
};

// The empty text is turned away before the measurer is asked, so no height gets stored that a
// later text would inherit.
TEST_F(TextFitterTest, AnEmptyTextDrawsNothingAndChoosesNothing) {
    EXPECT_FALSE(fitter_.Place({0, 0, 500, 300}, "", measurer_));
    EXPECT_FALSE(fitter_.HasHeight());
    EXPECT_EQ(fitter_.CurrentHeight(), TextFitter::kNoHeight);
    EXPECT_TRUE(measurer_.heights.empty());
}

TEST_F(TextFitterTest, ATextThatFitsAtTheMaximumKeepsIt) {
    // "ab" at 200 is 200 x 200.
    const std::optional<FittedText> placed = fitter_.Place({10, 20, 510, 320}, "ab", measurer_);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->characterHeight, 200);
    // The spare space is halved on both axes: (500 - 200) / 2 = 150 across and (300 - 200) / 2 =
    // 50 down, added to the box's own corner.
    EXPECT_EQ(placed->topLeft, (GraphPoint{10 + 150, 20 + 50}));
    EXPECT_EQ(fitter_.CurrentHeight(), 200);
}

TEST_F(TextFitterTest, TheFirstHeightDownwardsThatFitsBothWaysIsKept) {
    struct Case {
        const char* name;
        GraphRect box;
        const char* text;
        int height;
    };
    // "abcd" is twice as wide as its height, so a box 100 wide allows 50. At 101 wide, 51 would
    // need 102 and 50 still wins.
    const Case cases[] = {
        {"width decides", {0, 0, 100, 300}, "abcd", 50},
        {"height decides", {0, 0, 1000, 30}, "abcd", 30},
        {"odd widths round down", {0, 0, 101, 300}, "abcd", 50},
        {"smallest height", {0, 0, 4, 2}, "abcd", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fitter for each case, since a kept height would answer for the next box without
        // fitting.
        TextFitter fitter;
        EXPECT_TRUE(fitter.Fit(c.box, c.text, measurer_));
        EXPECT_EQ(fitter.CurrentHeight(), c.height);
    }
}

TEST_F(TextFitterTest, ATextTooWideEvenAtHeightTwoIsNotDrawnAndIsFittedAgainNextTime) {
    EXPECT_FALSE(fitter_.Place({0, 0, 3, 300}, "abcd", measurer_));
    EXPECT_FALSE(fitter_.HasHeight());
    // Every height from 200 down to 2 was tried, in that order, and nothing else.
    std::vector<int> tried;
    for (int height = 200; height >= 2; --height) {
        tried.push_back(height);
    }
    // This must be compared before the next Place, which adds its own heights to the same
    // measurer.
    EXPECT_EQ(measurer_.heights, tried);

    const std::optional<FittedText> placed = fitter_.Place({0, 0, 100, 300}, "abcd", measurer_);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->characterHeight, 50);
}

TEST_F(TextFitterTest, TheKeptHeightServesLaterTextsUntilReset) {
    const GraphRect box{10, 0, 110, 300};
    ASSERT_TRUE(fitter_.Place(box, "abcd", measurer_));
    ASSERT_EQ(fitter_.CurrentHeight(), 50);

    // Eight characters at 50 are 200 wide: drawn at the same height from the left edge, past
    // the right one.
    const std::optional<FittedText> longer = fitter_.Place(box, "abcdefgh", measurer_);
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->characterHeight, 50);
    // Centring 200 in a width of 100 would start at 10 - 50 = -40, so the left edge holds at 10.
    // Vertically (300 - 50) / 2 = 125.
    EXPECT_EQ(longer->topLeft, (GraphPoint{10, 125}));

    fitter_.Reset();
    EXPECT_FALSE(fitter_.HasHeight());
    const std::optional<FittedText> refitted = fitter_.Place(box, "abcdefgh", measurer_);
    ASSERT_TRUE(refitted);
    // Eight characters are four times as wide as their height, so 100 / 4 = 25.
    EXPECT_EQ(refitted->characterHeight, 25);
}

TEST(TextFitterLimitTest, AMaximumOfOneOrLessFitsNothing) {
    RecordingMeasurer measurer;
    // The downward search ends at 2, so a maximum below that leaves no height to try, and the
    // measurer is not called even for a box with ample room.
    for (const int maximum : {1, 0, -5}) {
        TextFitter fitter(maximum);
        EXPECT_FALSE(fitter.Fit({0, 0, 1000, 1000}, "a", measurer));
        EXPECT_FALSE(fitter.HasHeight());
    }
    EXPECT_TRUE(measurer.heights.empty());
}

}  // namespace
}  // namespace kavrim
