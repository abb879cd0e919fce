// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

namespace kavrim::ui {

// What the calibration page's places are arranged from, in the page's pixels: where the rules
// of the page's layout put the graph, the two places and "Перечитать все (F2)" at its present
// size, and what the shown panels need.
struct CalibrationPlacesInput {
    QRect graph;
    QRect settings;     // "dialog place": under the polling and factory controls, to the bottom
    QRect calibration;  // "calibration dialog place": beside it, above the re-read button
    QRect reread;
    QSize settingsOneColumn;  // the shown settings panel's need, in one column and in two
    QSize settingsTwoColumns;
    QSize calibrationPanel;  // empty when the sensor has no calibration panel
    int gap = 0;             // between the graph and the places, and the places and the button
    int graphMinimum = 0;    // the graph's height at least, when the panels move up beside it
};

struct CalibrationPlaces {
    QRect graph;
    QRect settings;
    QRect calibration;
    int settingsColumns = 1;
};

// The settings panel takes the height it needs under the controls on the left, and the graph
// what is left above; the calibration panel stands beside the settings, or moves up under the
// graph when the page is too low for it there. Where the settings do not fit in one column but
// show more in two, they take the page's whole width in two columns, and the calibration panel
// stands between the graph and them.
CalibrationPlaces ArrangeCalibrationPlaces(const CalibrationPlacesInput& input);

}  // namespace kavrim::ui
