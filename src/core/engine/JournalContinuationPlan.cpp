// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/JournalContinuationPlan.h"

#include <algorithm>

namespace kavrim {

std::optional<ContinuationPlan> PlanContinuation(const JournalGeometry& now,
                                                 const JournalContinuation& before,
                                                 const std::string& serial) {
    if (serial.empty() || serial != before.serial || !now.IsConsistent() ||
        before.capacity != now.capacity || before.oldest >= before.capacity ||
        before.write >= before.capacity) {
        return std::nullopt;
    }
    const std::uint32_t capacity = now.capacity;
    const JournalGeometry earlier{before.oldest, before.write, capacity, 0, 0};
    const std::uint32_t countBefore = earlier.RecordCount();
    const std::uint32_t countNow = now.RecordCount();
    const std::uint32_t added = (now.write + capacity - before.write) % capacity;
    // A ring holds at most capacity - 1 records; new records push the oldest out.
    const std::uint64_t expected =
        std::min<std::uint64_t>(std::uint64_t{countBefore} + added, capacity - 1);
    if (countNow != expected) {
        return std::nullopt;
    }
    if (countBefore == 0) {
        return ContinuationPlan{added, std::nullopt};
    }
    if (added + 1 > countNow) {
        return std::nullopt;  // the earlier newest record is gone: more was written than shows
    }
    return ContinuationPlan{added + 1, (before.write + capacity - 1) % capacity};
}

bool IsAmongNewest(const JournalGeometry& ring, std::uint32_t index, std::uint32_t records) {
    if (ring.capacity == 0 || index >= ring.capacity) {
        return false;
    }
    const std::uint32_t back = (ring.write + ring.capacity - 1 - index) % ring.capacity;
    return back < records;
}

}  // namespace kavrim
