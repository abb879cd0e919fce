// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/settings/KeyValueStore.h"

namespace kavrim {

// The service history's settings, section "History" of the settings file:
//   Database=PATH                 the history file (empty: the default place)
//   Enabled=0|1                   1 by default
//   Technician=NAME               who calibrates, kept with each calibration
//   CalibrationIntervalDays=N     180 by default: when a sensor's calibration is due again
//   VerificationIntervalDays=N    365 by default: when the detector's verification is due
struct HistorySettings {
    std::string database;
    bool enabled = true;
    std::string technician;
    int calibrationIntervalDays = 180;
    int verificationIntervalDays = 365;
};

// An interval that is not a positive number of days reads as its default.
HistorySettings ReadHistorySettings(const KeyValueStore& store);
void WriteHistorySettings(KeyValueStore& store, const HistorySettings& settings);

}  // namespace kavrim
