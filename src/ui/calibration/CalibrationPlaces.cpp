// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/calibration/CalibrationPlaces.h"

#include <algorithm>

namespace kavrim::ui {
namespace {

// One past the last row. QRect::bottom() is one less, which would put every gap and height
// computed here off by a pixel.
int End(const QRect& rect) {
    return rect.y() + rect.height();
}

int RightEnd(const QRect& rect) {
    return rect.x() + rect.width();
}

// Takes edges with right and bottom exclusive. Edges that cross give a size of 0, not a negative
// one: top 50 and bottom 40 make a height of 0.
QRect Span(int left, int top, int right, int bottom) {
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// A default size is (-1, -1).
int HeightOf(const QSize& size) {
    return size.isEmpty() ? 0 : size.height();
}

// How much of the settings panel is out of sight in a place of `room` pixels' height.
int Hidden(const QSize& need, int room) {
    return std::max(0, HeightOf(need) - room);
}

CalibrationPlaces OneColumn(const CalibrationPlacesInput& in) {
    const int lowest = End(in.settings);
    // The settings stand on the bottom edge and grow upwards, but not above their given top. With
    // y 200 and height 300, a need of 180 starts them at 320; a need of 400 stops at 200 and
    // leaves 100 out of sight.
    const int bandTop = std::max(in.settings.y(), lowest - HeightOf(in.settingsOneColumn));
    const int settingsRight =
        in.settings.x() + std::max(in.settings.width(), in.settingsOneColumn.width());
    // Settings wider than their place push the calibration panel right, keeping the distance
    // between them. If the place ends at 300, the panel starts at 310 and the settings reach 340,
    // the panel moves to 350.
    const int calibrationLeft =
        std::max(in.calibration.x(), settingsRight + in.calibration.x() - RightEnd(in.settings));
    const int calibrationBottom = in.reread.y() - in.gap;
    // The panel starts level with the settings unless it needs more height. With its bottom at
    // 460, a need of 200 and the band at 320, it climbs to 260, and the graph then ends above
    // that.
    const int calibrationTop = std::min(bandTop, calibrationBottom - HeightOf(in.calibrationPanel));
    CalibrationPlaces places;
    places.settings = Span(in.settings.x(), bandTop, settingsRight, lowest);
    places.calibration =
        Span(calibrationLeft, calibrationTop, RightEnd(in.calibration), calibrationBottom);
    places.graph = Span(in.graph.x(), in.graph.y(), RightEnd(in.graph),
                        std::min(bandTop, calibrationTop) - in.gap);
    return places;
}

CalibrationPlaces TwoColumns(const CalibrationPlacesInput& in) {
    const int settingsRight = in.settings.x() + in.settingsTwoColumns.width();
    // Over the re-read button's column the settings end above it.
    const int lowest =
        settingsRight + in.gap > in.reread.x() ? in.reread.y() - in.gap : End(in.settings);
    const int bandTop = std::max(in.settings.y(), lowest - HeightOf(in.settingsTwoColumns));
    // Stacked from the bottom up: settings, calibration panel, graph, with a gap between each.
    const int calibrationBottom = bandTop - in.gap;
    const int calibrationTop = calibrationBottom - HeightOf(in.calibrationPanel);
    CalibrationPlaces places;
    places.settingsColumns = 2;
    places.settings = Span(in.settings.x(), bandTop, settingsRight, lowest);
    places.calibration = Span(in.graph.x(), calibrationTop, RightEnd(in.graph), calibrationBottom);
    // Without a calibration panel the graph reaches down to the settings; measuring from
    // calibrationTop would count the gap twice.
    const int graphBottom = (in.calibrationPanel.isEmpty() ? bandTop : calibrationTop) - in.gap;
    places.graph = Span(in.graph.x(), in.graph.y(), RightEnd(in.graph), graphBottom);
    return places;
}

}  // namespace

CalibrationPlaces ArrangeCalibrationPlaces(const CalibrationPlacesInput& input) {
    const CalibrationPlaces one = OneColumn(input);
    const int room = End(input.settings) - input.settings.y();
    const bool fitsInWidth =
        input.settings.x() + input.settingsTwoColumns.width() <= RightEnd(input.calibration);
    // Two columns are considered only if one column hides something, the page is wide enough for
    // two, and two are really lower than one.
    if (Hidden(input.settingsOneColumn, room) == 0 || !fitsInWidth ||
        input.settingsTwoColumns.height() >= input.settingsOneColumn.height()) {
        return one;
    }
    const CalibrationPlaces two = TwoColumns(input);
    // Strictly less, so a tie keeps one column. A need of 400 in a room of 300 hides 100; two
    // columns needing 220 in that room hide nothing and win, provided the graph keeps its minimum
    // height.
    const bool showsMore = Hidden(input.settingsTwoColumns, two.settings.height()) <
                           Hidden(input.settingsOneColumn, one.settings.height());
    return showsMore && two.graph.height() >= input.graphMinimum ? two : one;
}

}  // namespace kavrim::ui
