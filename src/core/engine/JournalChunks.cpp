// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/JournalChunks.h"

namespace kavrim {

namespace {

// The chunk that starts at the missing slot and reaches down over the missing records below it,
// as far as the chunk size, index 0, the oldest record (its position is bottom) and the page allow.
JournalChunk GrowDown(const JournalGeometry& g, std::uint64_t bottom, std::uint32_t slot,
                      const std::function<bool(std::uint32_t)>& isPresent) {
    JournalChunk chunk{slot, 1};
    while (chunk.count < g.maxChunk && chunk.lowest > 0) {
        const std::uint32_t next = chunk.lowest - 1;
        const bool belowOldest = static_cast<std::uint64_t>(next) + 1 == bottom;
        const bool otherPage = next / g.pageRecords != chunk.lowest / g.pageRecords;
        if (belowOldest || otherPage || isPresent(next)) {
            break;
        }
        chunk.lowest = next;
        ++chunk.count;
    }
    return chunk;
}

}  // namespace

std::uint32_t JournalGeometry::RecordCount() const {
    if (!IsConsistent()) {
        return 0;
    }
    return write >= oldest ? write - oldest : write + capacity - oldest;
}

std::optional<JournalChunk> JournalChunkPlanner::Next(
    const std::function<bool(std::uint32_t)>& isPresent) {
    const JournalGeometry& g = geometry_;
    if (!g.IsConsistent() || g.oldest == g.write || g.maxChunk == 0 || g.pageRecords == 0) {
        return std::nullopt;
    }
    // Positions run from the write position down to the oldest; 0 stands for the capacity so
    // that the walk wraps from index 0 to the top of the ring.
    const std::uint64_t top = g.write == 0 ? g.capacity : g.write;
    const std::uint64_t bottom = g.oldest == 0 ? g.capacity : g.oldest;
    if (!started_) {
        position_ = top;
        started_ = true;
    }
    // Bounded by one trip around the ring, whatever the presence says.
    for (std::uint64_t steps = 0; steps <= g.capacity; ++steps) {
        if (position_ == bottom) {
            return std::nullopt;
        }
        const auto slot = static_cast<std::uint32_t>(position_ - 1);
        if (!isPresent(slot)) {
            return GrowDown(g, bottom, slot, isPresent);
        }
        position_ = slot == 0 ? g.capacity : slot;
    }
    return std::nullopt;
}

}  // namespace kavrim
