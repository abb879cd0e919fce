// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/journals/JournalRecords.h"
#include "sim/ChannelModel.h"
#include "sim/ParameterBlocks.h"

namespace kavrim::sim {

// What the event journal is made from.
struct EventJournalSources {
    const ParameterBlocks& blocks;
    const ChannelModel& channels;
    std::uint64_t seed = 0;
    std::int64_t now = 0;  // seconds since 1970
};

// The `records` newest events, oldest first, of a detector in daily use (UsageTimeline).
//
// Today it was switched on a little over an hour ago and prepared in the service shop: its first
// channel's module was swapped (disabled, faulty, back, enabled, factory settings), every polled
// channel calibrated in two points and given its display unit, automatic calibration and four
// thresholds (set or reset), and every detector setting written, each logged with its sub-code
// and the value now in the detector's blocks. Every day before was an ordinary working day:
// switched on (with the power-off record of the evening before carrying the time it went off),
// now and then a sensor fault that cleared itself, now and then a low battery in the evening and
// a normal one the next morning. So a journal of a hundred records or more holds every event
// code and every setting sub-code, times rising towards the newest.
std::vector<ModbusJournalRecord> MakeEventJournal(std::uint32_t records,
                                                  const EventJournalSources& sources);

// The same as record images, oldest first.
std::vector<std::uint8_t> FillEventJournal(std::uint32_t records,
                                           const EventJournalSources& sources);

}  // namespace kavrim::sim
