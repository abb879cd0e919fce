// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/device/DeviceReadBack.h"

#include <cstdio>
#include <ctime>

#include "core/records/JournalBuffer.h"

namespace kavrim {
namespace {

// Derives journal record counts and a running clock from what was last read. Both public counters
// pass their own three index positions to one helper, which gives nullopt for unread indexes, so
// "unknown" stays distinct from 0. The clock text depends only on its arguments.
std::optional<std::uint32_t> RecordCount(const DeviceState& state, JournalIndex oldest,
                                         JournalIndex write, JournalIndex capacity) {
    if (!state.journalIndexesValid) {
        return std::nullopt;
    }
    return JournalRecordCount(state.journalIndexes[oldest], state.journalIndexes[write],
                              state.journalIndexes[capacity]);
}

}  // namespace

std::optional<std::uint32_t> EventJournalRecordCount(const DeviceState& state) {
    return RecordCount(state, kEventOldest, kEventWrite, kEventCapacity);
}

std::optional<std::uint32_t> MeJournalRecordCount(const DeviceState& state) {
    return RecordCount(state, kMeOldest, kMeWrite, kMeCapacity);
}

std::string RunningDetectorClockText(std::uint32_t detectorClock, std::int64_t pcTimeAtRead,
                                     std::int64_t pcTimeNow) {
    // A clock of 1000 read at PC time 5000 shows 1060 at 5060. The 64-bit sum also allows a
    // negative difference when the PC clock was set back.
    const auto shown = static_cast<std::time_t>(static_cast<std::int64_t>(detectorClock) +
                                                (pcTimeNow - pcTimeAtRead));
    std::tm local{};
    if (localtime_r(&shown, &local) == nullptr) {
        return {};
    }
    // "%d.%m.%y %H:%M:%S": the year in two digits.
    char text[80];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d %02d:%02d:%02d", local.tm_mday,
                  local.tm_mon + 1, (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min,
                  local.tm_sec);
    return text;
}

}  // namespace kavrim
