// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/DeviceState.h"

namespace kavrim {

// The values of the device page's read-back grid that need more than a copy.

// Records in the event or the measurement journal by the detector's journal index block;
// nullopt when the index block was not read.
std::optional<std::uint32_t> EventJournalRecordCount(const DeviceState& state);
std::optional<std::uint32_t> MeJournalRecordCount(const DeviceState& state);

// The detector's clock as it runs on: the time read from the detector plus the seconds that
// have passed on the PC since the read, in the PC's local time, "dd.mm.yy hh:mm:ss".
std::string RunningDetectorClockText(std::uint32_t detectorClock, std::int64_t pcTimeAtRead,
                                     std::int64_t pcTimeNow);

}  // namespace kavrim
