// SPDX-License-Identifier: GPL-3.0-or-later
// Where the calibration page puts its graph and its two places for the panels it shows.
#include <gtest/gtest.h>

#include "ui/calibration/CalibrationPlaces.h"

namespace kavrim::ui {
namespace {

// A page of 1000 x 600 pixels as its layout's rules place it: the graph top right, the
// settings place under the controls on the left down to the bottom, the calibration place
// beside it above the re-read button.
CalibrationPlacesInput Page(QSize one, QSize two, QSize calibration) {
    CalibrationPlacesInput input;
    input.graph = QRect(240, 4, 740, 300);
    // The expected values follow from these edges: settings ends at y 590, while calibration ends
    // at 550, one gap above the button's top at 560.
    input.settings = QRect(7, 310, 320, 280);
    input.calibration = QRect(335, 310, 645, 240);
    input.reread = QRect(880, 560, 100, 24);
    input.settingsOneColumn = one;
    input.settingsTwoColumns = two;
    // A default QSize, which Qt treats as invalid, stands for no calibration panel; that case
    // expects a place of zero height.
    input.calibrationPanel = calibration;
    input.gap = 10;
    input.graphMinimum = 100;
    return input;
}

// One page and the places expected for it, in page pixels; what names the case in a failure
// message.
struct Case {
    const char* what;
    CalibrationPlacesInput input;
    int columns;
    QRect graph;
    QRect settings;
    QRect calibration;
};

TEST(CalibrationPlaces, ByWhatTheShownPanelsNeed) {
    const QSize panel(250, 150);
    // Two columns would leave the graph 206 pixels, as in the third case, so a minimum of 250 has
    // to force one column.
    CalibrationPlacesInput lowGraph = Page({300, 400}, {610, 210}, panel);
    lowGraph.graphMinimum = 250;
    // In the first case settings starts at 590 - 200 = 390, and the graph ends a gap higher, at
    // 380, so it is 376 high. With two columns, 590 - 210 = 380 is the settings top, the
    // calibration panel takes 220 to 370 and the graph ends at 210. A width of 900 reaches x 907,
    // past the button's left edge at 880, so settings must end at 550 instead of 590.
    const Case cases[] = {
        {"fits in one column: the graph takes the rest",
         Page({300, 200}, {610, 110}, panel),
         1,
         {240, 4, 740, 376},
         {7, 390, 320, 200},
         {335, 390, 645, 160}},
        {"a short page: the calibration panel moves up under the graph",
         Page({300, 270}, {610, 140}, {250, 230}),
         1,
         {240, 4, 740, 306},
         {7, 320, 320, 270},
         {335, 320, 645, 230}},
        {"two columns across the page, the calibration panel over them",
         Page({300, 400}, {610, 210}, panel),
         2,
         {240, 4, 740, 206},
         {7, 380, 610, 210},
         {240, 220, 740, 150}},
        {"two columns over the re-read button end above it",
         Page({300, 400}, {900, 210}, panel),
         2,
         {240, 4, 740, 166},
         {7, 340, 900, 210},
         {240, 180, 740, 150}},
        {"two columns without a calibration panel",
         Page({300, 400}, {610, 210}, {}),
         2,
         {240, 4, 740, 366},
         {7, 380, 610, 210},
         {240, 370, 740, 0}},
        {"two columns too wide for the page",
         Page({300, 400}, {1000, 210}, panel),
         1,
         {240, 4, 740, 296},
         {7, 310, 320, 280},
         {335, 310, 645, 240}},
        {"two columns would leave the graph too low",
         lowGraph,
         1,
         {240, 4, 740, 296},
         {7, 310, 320, 280},
         {335, 310, 645, 240}},
        {"two columns no lower than one",
         Page({300, 400}, {610, 400}, panel),
         1,
         {240, 4, 740, 296},
         {7, 310, 320, 280},
         {335, 310, 645, 240}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CalibrationPlaces places = ArrangeCalibrationPlaces(c.input);
        // EXPECT rather than ASSERT, so one wrong place doesn't hide the others or the remaining
        // cases.
        EXPECT_EQ(places.settingsColumns, c.columns);
        EXPECT_EQ(places.graph, c.graph);
        EXPECT_EQ(places.settings, c.settings);
        EXPECT_EQ(places.calibration, c.calibration);
        // Nothing on anything else.
        EXPECT_FALSE(places.graph.intersects(places.settings));
        // QRect's edges are inclusive, so places that merely touch don't intersect.
        EXPECT_FALSE(places.graph.intersects(places.calibration));
        EXPECT_FALSE(places.settings.intersects(places.calibration));
        // Matters most for the 900-pixel-wide case, the only one whose settings place extends
        // below the button's columns.
        EXPECT_FALSE(places.settings.intersects(c.input.reread));
        EXPECT_FALSE(places.calibration.intersects(c.input.reread));
    }
}

}  // namespace
}  // namespace kavrim::ui
