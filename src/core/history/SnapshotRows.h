// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "core/history/HistoryRecords.h"

namespace kavrim {

// One row of a parameter snapshot as the device parameter grid shows its values: the
// parameter's name and the value's text (a group row has only its title; masked parameters show
// bullets).
struct SnapshotRow {
    std::string label;
    std::string value;
    bool group = false;
};

// The rows of the device parameter catalogue for a snapshot's profile text and the detector's
// identity (its serial number and verification date as the history holds them).
std::vector<SnapshotRow> SnapshotRows(const std::string& profileText,
                                      const HistoryDetector& detector);

}  // namespace kavrim
