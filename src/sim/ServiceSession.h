// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/journals/JournalRecords.h"
#include "sim/ChannelModel.h"
#include "sim/ParameterBlocks.h"
#include "sim/SeededRandom.h"

namespace kavrim::sim {

// The events a detector logs while the service shop prepares it (see EventJournalFiller.h),
// the first at `start`, each a few seconds after the one before. The values are the detector's
// present ones: its channel records and its parameter blocks.
std::vector<ModbusJournalRecord> ServiceSessionEvents(const ParameterBlocks& blocks,
                                                      const ChannelModel& channels,
                                                      std::int64_t start, SeededRandom& random);

}  // namespace kavrim::sim
