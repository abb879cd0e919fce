// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "core/history/ServiceHistory.h"

namespace kavrim::ui {
class Settings;
}

namespace kavrim::ui::test {

// What the history window tests put into a history file of their own, as the recorder would.

inline constexpr HistoryTime kDay = 24 * 3600;
HistoryTime Now();

// A connection of the test's own to the history file the application records into (`path`
// when its history is off, set in its settings); null (with a test failure) when it cannot be
// opened.
std::unique_ptr<ServiceHistory> UseHistoryFile(Settings& context, const std::string& path);

// A detector last seen a minute ago with a parameter snapshot, verified `verifiedAgo` seconds
// ago, and a sensor "ТК" S-22 in channel 2.
void RecordSampleDetector(ServiceHistory& history, const std::string& serial,
                          HistoryTime verifiedAgo);

// A C1 and (a minute later) a C2 calibration of that sensor at `time`; the sensitivity after
// them is c2 / (v2 - v1).
void RecordCalibrationPair(ServiceHistory& history, const std::string& serial, HistoryTime time,
                           double v1, double v2, double c2);

}  // namespace kavrim::ui::test
