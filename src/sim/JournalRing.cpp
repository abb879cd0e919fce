// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/JournalRing.h"

#include <algorithm>

namespace kavrim::sim {
namespace {

// Holds just the live records, packed oldest first in one byte vector, so slot numbers exist only
// as arithmetic on the oldest and write indexes. Count() derives the length of the run from those
// two, and Record() turns a slot index into an offset in the vector. Assign() and Append() must
// therefore keep the vector at Count() times the record size, or Record() would cut its span from
// the wrong place. CopyRecords() goes through Record() and fills the gaps with this byte.
constexpr std::uint8_t kErased = 0xFF;

}  // namespace

bool JournalRing::Assign(std::uint32_t capacity, std::uint32_t oldest, std::uint32_t write,
                         std::vector<std::uint8_t> live) {
    if (capacity == 0 || oldest >= capacity || write >= capacity) {
        return false;
    }
    capacity_ = capacity;
    oldest_ = oldest;
    write_ = write;
    live_ = std::move(live);
    // Count() reads the members set just above, so the resize has to follow them. Capacity 10,
    // oldest 8 and write 3 give 5 records.
    live_.resize(static_cast<std::size_t>(Count()) * recordBytes_, kErased);
    return true;
}

void JournalRing::Clear() {
    oldest_ = write_;
    live_.clear();
}

bool JournalRing::Append(std::span<const std::uint8_t> record) {
    if (record.size() != recordBytes_) {
        return false;
    }
    live_.insert(live_.end(), record.begin(), record.end());
    write_ = (write_ + 1) % capacity_;
    // Equal indexes would read as an empty ring, so the oldest record goes. With capacity 4,
    // oldest 0 and write 3, an append moves write to 0 and oldest to 1, leaving 3 records.
    if (write_ == oldest_) {
        oldest_ = (oldest_ + 1) % capacity_;
        live_.erase(live_.begin(), live_.begin() + static_cast<std::ptrdiff_t>(recordBytes_));
    }
    return true;
}

std::uint32_t JournalRing::Count() const {
    // Subtracting before adding keeps the wrapped sum below the capacity, so it cannot overflow.
    return write_ >= oldest_ ? write_ - oldest_ : write_ + (capacity_ - oldest_);
}

std::span<const std::uint8_t> JournalRing::Record(std::uint32_t index) const {
    if (index >= capacity_) {
        return {};
    }
    // Distance from the oldest record: with capacity 10 and oldest 8, index 1 is position 3.
    const std::uint32_t position =
        index >= oldest_ ? index - oldest_ : index + (capacity_ - oldest_);
    if (position >= Count()) {
        return {};
    }
    return std::span<const std::uint8_t>(live_).subspan(position * recordBytes_, recordBytes_);
}

bool JournalRing::CopyRecords(std::uint64_t first, std::uint32_t count,
                              std::vector<std::uint8_t>& out) const {
    if (first + count > capacity_) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::span<const std::uint8_t> record = Record(static_cast<std::uint32_t>(first + i));
        if (record.empty()) {
            out.insert(out.end(), recordBytes_, kErased);
        } else {
            out.insert(out.end(), record.begin(), record.end());
        }
    }
    return true;
}

}  // namespace kavrim::sim
