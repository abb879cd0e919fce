// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kavrim::sim {

// One of the detector's journals: a ring of `capacity` fixed-size records in flash. The records
// run from the oldest index up to the write position minus one, wrapping at the capacity; the
// ring is empty when the two are equal, so it holds at most capacity - 1 records. Slots outside
// that run read as erased flash (all bytes FF).
class JournalRing {
  public:
    explicit JournalRing(std::size_t recordBytes) : recordBytes_(recordBytes) {}

    // A new ring. `live` holds the records from the oldest on, recordBytes each; it is cut or
    // padded with erased records to the count the indexes give. False (and the ring unchanged)
    // for a capacity of 0 or an index at or beyond it.
    bool Assign(std::uint32_t capacity, std::uint32_t oldest, std::uint32_t write,
                std::vector<std::uint8_t> live);
    // Empty: the oldest index moves up to the write position.
    void Clear();
    // The detector logs one more record (recordBytes of it): at the write position, which moves
    // on; a full ring drops its oldest record. False, and nothing logged, for another size.
    bool Append(std::span<const std::uint8_t> record);

    std::size_t RecordBytes() const { return recordBytes_; }
    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Oldest() const { return oldest_; }
    std::uint32_t Write() const { return write_; }
    std::uint32_t Count() const;

    // The bytes of record `index`; empty for an erased slot or an index beyond the capacity.
    std::span<const std::uint8_t> Record(std::uint32_t index) const;
    // Appends the images of `count` records from `first` on (erased slots as FF bytes). False,
    // with nothing appended, when any of them lies beyond the capacity.
    bool CopyRecords(std::uint64_t first, std::uint32_t count,
                     std::vector<std::uint8_t>& out) const;

  private:
    std::size_t recordBytes_;
    std::uint32_t capacity_ = 1;
    std::uint32_t oldest_ = 0;
    std::uint32_t write_ = 0;
    std::vector<std::uint8_t> live_;  // Count() records, oldest first
};

}  // namespace kavrim::sim
