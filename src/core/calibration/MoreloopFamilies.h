// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calibration/GraphModel.h"
#include "core/calibration/LoopMeasurementRequest.h"
#include "core/sensorproto/SensorState.h"
#include "core/sensors/SensorTypeTraits.h"

namespace kavrim {

// The texts one read fills (up to three) and whether they are valid.
struct MoreloopTexts {
    bool valid = false;
    std::array<std::string, 3> texts;
};

// One extra value of a family: the value box that has the loop poll it, the statics that show
// it (each with a label beside it, possibly empty), the request switch it sets, and one
// "на график" box with its graph series for each static. The control numbers are those of the
// page's "Дополнительные параметры" dialog, which is made from this table; kavrim-cli names the
// value by `name` in its --values.
struct MoreloopRow {
    int boxId;
    const char* text;
    const char* name;
    MoreloopTexts (*read)(const SensorState&);
    int statics;  // 1..3
    std::array<int, 3> staticIds;
    std::array<const char*, 3> staticLabels;
    bool LoopMeasurementRequest::*field;
    std::array<int, 3> graphIds;
    std::array<int, 3> series;
    bool initiallyChecked;  // the value box and its "на график" boxes at first open
};

struct MoreloopFamilySpec {
    const char* className;
    std::span<const MoreloopRow> rows;
};

const MoreloopFamilySpec& MoreloopSpec(MoreloopFamily family);

// The check boxes of a family's dialog, kept while the dialog is closed.
struct MoreloopChoice {
    std::vector<bool> values;                // per row
    std::vector<std::array<bool, 3>> graph;  // per row, per static

    // As the dialog starts the first time.
    static MoreloopChoice Initial(MoreloopFamily family);
    // The value boxes cleared; the "на график" boxes stay.
    void ClearValues();
};

// The family whose dialog a sensor of `type` opens; none (false) for the types without extras.
bool MoreloopFamilyOf(SensorType type, MoreloopFamily& family);

// Sets the request switches of the checked values.
void AddMoreloopFields(MoreloopFamily family, const MoreloopChoice& choice,
                       LoopMeasurementRequest& request);
// Adds the series of the values whose value box and "на график" box are both checked, in table
// order, into the free slots of `ids` (-1) until all four are taken.
void AddMoreloopSeries(MoreloopFamily family, const MoreloopChoice& choice,
                       GraphModel::SlotIds& ids);

}  // namespace kavrim
