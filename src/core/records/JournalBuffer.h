// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/modbus/JournalRecordImages.h"

namespace kavrim {

// How many records a detector journal holds by its index block: the indices from the oldest up
// to the write position minus one, wrapping at the capacity.
constexpr std::uint32_t JournalRecordCount(std::uint32_t oldest, std::uint32_t write,
                                           std::uint32_t capacity) {
    // Unsigned arithmetic wraps, so (write - oldest) + capacity is right when write < oldest.
    return write < oldest ? write - oldest + capacity : write - oldest;
}

// The engine's copy of one detector journal ring as far as it has been read: the index block it
// was read against and one slot per ring position, each present once its record arrived. The
// index block comes from the detector and may be nonsense; nothing here trusts it beyond the
// slots that exist.
template <typename Record>
class JournalBuffer {
  public:
    // No detector keeps a ring anywhere near this long; a larger capacity in the index block is
    // garbage, and taking it at its word could ask for gigabytes.
    static constexpr std::uint32_t kMaxCapacity = 1u << 20;

    // Starts a read against a freshly read index block: every slot absent, the buffer valid.
    // The slots are reallocated only when the capacity changed. A capacity above kMaxCapacity
    // leaves the buffer cleared and returns false.
    bool Reset(std::uint32_t oldest, std::uint32_t write, std::uint32_t capacity) {
        if (capacity > kMaxCapacity) {
            Clear();
            return false;
        }
        if (capacity != slots_.size()) {
            slots_.assign(capacity, Slot{});
        } else {
            for (Slot& slot : slots_) {
                slot.present = false;
            }
        }
        oldest_ = oldest;
        write_ = write;
        valid_ = true;
        ++readNumber_;
        return true;
    }

    // Forgets everything, as after the detector's journal was cleared.
    void Clear() {
        slots_.clear();
        oldest_ = 0;
        write_ = 0;
        valid_ = false;
        ++readNumber_;
    }

    // False for an index beyond the capacity.
    bool Store(std::uint32_t index, const Record& record) {
        if (index >= slots_.size()) {
            return false;
        }
        slots_[index] = Slot{record, true};
        return true;
    }

    bool IsPresent(std::uint32_t index) const {
        return index < slots_.size() && slots_[index].present;
    }
    // Only for a present index.
    const Record& At(std::uint32_t index) const { return slots_[index].record; }

    bool IsValid() const { return valid_; }
    std::uint32_t Oldest() const { return oldest_; }
    std::uint32_t WritePosition() const { return write_; }
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(slots_.size()); }
    std::uint32_t RecordCount() const { return JournalRecordCount(oldest_, write_, Capacity()); }
    // Changes with every Reset and Clear: records taken before belong to another read.
    std::uint64_t ReadNumber() const { return readNumber_; }

    // Calls take(record) for the records from the newest to the oldest, leaving out the first
    // `skip` and taking at most `max`, and stops at the first slot not read yet. An index block
    // that does not fit the ring (a position beyond the capacity) gives nothing. Returns how
    // many were taken.
    template <typename Take>
    std::uint32_t WalkNewestFirst(std::uint32_t skip, std::uint32_t max, Take take) const {
        const std::uint32_t capacity = Capacity();
        if (capacity == 0 || oldest_ > capacity || write_ > capacity) {
            return 0;
        }
        // With both positions within 0..capacity the count never exceeds the capacity, so the
        // walk visits each slot at most once. A position equal to the capacity is the wrap
        // point, 0.
        const std::uint32_t count = JournalRecordCount(oldest_, write_, capacity);
        std::uint32_t taken = 0;
        for (std::uint32_t step = skip; step < count && taken < max; ++step) {
            const std::uint32_t back = (write_ + capacity - 1 - step % capacity) % capacity;
            if (!IsPresent(back)) {
                break;
            }
            take(At(back));
            ++taken;
        }
        return taken;
    }

  private:
    struct Slot {
        Record record{};
        bool present = false;
    };

    std::vector<Slot> slots_;
    std::uint32_t oldest_ = 0;
    std::uint32_t write_ = 0;
    bool valid_ = false;
    std::uint64_t readNumber_ = 0;
};

using EventJournalBuffer = JournalBuffer<ModbusJournalRecord>;
using MeJournalBuffer = JournalBuffer<ModbusMeJournalRecord>;

}  // namespace kavrim
