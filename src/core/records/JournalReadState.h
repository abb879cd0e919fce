// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/modbus/ExchangeRecord.h"
#include "core/records/JournalBuffer.h"

namespace kavrim {

enum JournalReadStatus : std::int32_t {
    kJournalNotRead = 0,
    kJournalReading = 1,
    kJournalReadFailed = 2,
    kJournalReadFinished = 3,
};

// The progress of a journal read: the counters and the status.
struct JournalProgress {
    std::uint32_t recordsRead = 0;
    std::uint32_t recordsToRead = 0;
    std::int32_t status = kJournalNotRead;

    friend bool operator==(const JournalProgress&, const JournalProgress&) = default;
};

// How far a window has taken a journal's records: which read, and how many of its records,
// newest first.
struct JournalCursor {
    std::uint64_t read = 0;
    std::uint32_t taken = 0;
};

// Records of a journal that follow what a window has taken: consecutive, newest first.
template <typename Record>
struct JournalSlice {
    JournalCursor from;  // the read, and the position of the first record in it
    std::vector<Record> records;

    // True when these records do not continue what the window has: a new read began, or the
    // journal was cleared. The window then drops what it shows and starts with these.
    bool StartsOver(const JournalCursor& taken) const { return from.read != taken.read; }
    // The window's cursor once it has these records.
    JournalCursor Next() const {
        return {from.read, from.taken + static_cast<std::uint32_t>(records.size())};
    }
};

// One journal as the engine read it, with the progress of the read. Guarded by the data lock.
template <typename Buffer>
struct JournalReadState {
    using Record = std::decay_t<decltype(std::declval<Buffer>().At(0))>;

    Buffer buffer;
    std::uint32_t recordsRead = 0;
    std::uint32_t recordsToRead = 0;
    std::int32_t status = kJournalNotRead;
    // With status failed: the exchange the read failed in (its result 0 when the answer came but
    // made no sense, such as an index block that describes no ring).
    ExchangeRecord failure;
    // The read took only the records after a continuation (JournalReadRequest.h), and the ring
    // was seen to continue it: with what was read before, the whole ring is known.
    bool continuesArchive = false;

    JournalProgress Progress() const { return {recordsRead, recordsToRead, status}; }

    // At most `max` records after those the window has taken; from the newest when the window's
    // records belong to another read.
    JournalSlice<Record> SliceAfter(const JournalCursor& taken, std::uint32_t max) const {
        JournalSlice<Record> slice;
        slice.from.read = buffer.ReadNumber();
        slice.from.taken = taken.read == slice.from.read ? taken.taken : 0;
        buffer.WalkNewestFirst(slice.from.taken, max,
                               [&](const Record& record) { slice.records.push_back(record); });
        return slice;
    }

    // After the detector's journal was cleared: nothing read, nothing to show.
    void Clear() {
        buffer.Clear();
        recordsRead = 0;
        recordsToRead = 0;
        status = kJournalNotRead;
        failure = {};
        continuesArchive = false;
    }
};

using EventJournalReadState = JournalReadState<EventJournalBuffer>;
using MeJournalReadState = JournalReadState<MeJournalBuffer>;

}  // namespace kavrim
