// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "sim/ChannelModel.h"
#include "sim/EnvironmentModel.h"
#include "sim/ReadingModel.h"

namespace kavrim::sim {

// What the measurement journal is made from.
struct MeJournalSources {
    const ChannelModel& channels;
    const ReadingModel& readings;
    const EnvironmentModel& environment;
    std::int64_t now = 0;           // seconds since 1970
    std::int64_t storePeriod = 30;  // seconds between stored instants
};

// The images of the `records` newest measurement records, oldest first, as the detector stored
// them every store period while it was switched on (UsageTimeline): the readings of the polled
// channels at that instant with their unit codes and threshold marks, and the position. An
// instant of more than four polled channels takes two records with the same time, channels 1-4
// then 5-8 (bit 31), so the oldest record may be the second half of an instant. Right after
// switching on, all readings are absent while the sensors warm up, and the position until the
// receiver has its first fix.
std::vector<std::uint8_t> FillMeJournal(std::uint32_t records, const MeJournalSources& sources);

}  // namespace kavrim::sim
