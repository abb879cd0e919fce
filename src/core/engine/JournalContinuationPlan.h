// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/engine/JournalChunks.h"
#include "core/records/JournalReadRequest.h"

namespace kavrim {

// How much of a ring a read that continues an earlier whole read takes: the newest `records`
// of the ring, of which the oldest (at `anchor`, when there is one) is the earlier read's newest
// record, read again to see that the ring still continues it.
struct ContinuationPlan {
    std::uint32_t records = 0;
    std::optional<std::uint32_t> anchor;
};

// The plan, or nullopt when the ring must be read whole: another detector (or its serial number
// not read), another capacity, or a ring whose counts do not follow from the earlier one by new
// records alone (cleared, or wrapped past what was read).
std::optional<ContinuationPlan> PlanContinuation(const JournalGeometry& now,
                                                 const JournalContinuation& before,
                                                 const std::string& serial);

// Whether `index` is one of the newest `records` of the ring.
bool IsAmongNewest(const JournalGeometry& ring, std::uint32_t index, std::uint32_t records);

}  // namespace kavrim
