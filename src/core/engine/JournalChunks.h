// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace kavrim {

// Where a journal stands on the detector, and how it is read.
struct JournalGeometry {
    std::uint32_t oldest = 0;    // index of the oldest record
    std::uint32_t write = 0;     // index the next record goes to
    std::uint32_t capacity = 0;  // records in the ring
    std::uint32_t pageRecords = 0;
    std::uint32_t maxChunk = 0;  // records per request at most

    bool IsConsistent() const { return capacity > 0 && oldest < capacity && write < capacity; }
    // Records from the oldest up to the write position, wrapping at the capacity.
    std::uint32_t RecordCount() const;
};

// A run of consecutive record indexes, read with one request.
struct JournalChunk {
    std::uint32_t lowest = 0;
    std::uint32_t count = 0;
};

// Chooses the chunks of a journal read, newest first: from the record before the write position
// down to the oldest, skipping records already present. A chunk never wraps past index 0, never
// goes below the oldest record and never spans two pages.
class JournalChunkPlanner {
  public:
    explicit JournalChunkPlanner(const JournalGeometry& geometry) : geometry_(geometry) {}

    // The next chunk to read; nullopt when every record is present.
    std::optional<JournalChunk> Next(const std::function<bool(std::uint32_t)>& isPresent);

  private:
    JournalGeometry geometry_;
    // The walk's position, one above the slot it looks at next. Slots above it are present, so
    // each call resumes where the last one stopped.
    std::uint64_t position_ = 0;
    bool started_ = false;
};

}  // namespace kavrim
