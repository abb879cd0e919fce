// SPDX-License-Identifier: GPL-3.0-or-later
// The state file's "event_journal" and "measurement_journal": where each ring stands.
#include <algorithm>

#include "sim/StateJson.h"

namespace kavrim::sim::state {
namespace {

constexpr std::string_view kJournalKeys[] = {"capacity", "oldest", "write", "records"};

// {"capacity": N, "oldest": O, "write": W}: the records O .. W-1, wrapping at N.
// {"capacity": N, "records": K}: K records from index 0; with "write": W, K records ending
// before W. A missing capacity keeps the journal's default.
Problem ReadJournal(const Json& value, JournalSetup& journal) {
    if (!value.is_object()) {
        return std::string("must be an object");
    }
    for (const auto& [key, item] : value.items()) {
        const bool known = std::find(std::begin(kJournalKeys), std::end(kJournalKeys), key) !=
                           std::end(kJournalKeys);
        if (!known && !IsComment(key)) {
            return "unknown key '" + key + "'";
        }
    }
    const bool oldest = value.contains("oldest");
    const bool records = value.contains("records");
    const bool write = value.contains("write");
    if (oldest == records) {
        return std::string("needs 'oldest' and 'write', or 'records' (and perhaps 'write')");
    }
    if (oldest && !write) {
        return std::string("'oldest' needs a 'write' position");
    }
    std::int64_t capacity = journal.capacity;
    if (value.contains("capacity")) {
        if (Problem problem = IntegerIn(value["capacity"], 1, kMaxJournalCapacity, capacity)) {
            return "'capacity' " + *problem;
        }
    }
    const std::int64_t last = capacity - 1;
    std::int64_t writeIndex = 0;
    if (write) {
        if (Problem problem = IntegerIn(value["write"], 0, last, writeIndex)) {
            return "'write' " + *problem;
        }
    }
    std::int64_t oldestIndex = 0;
    if (oldest) {
        if (Problem problem = IntegerIn(value["oldest"], 0, last, oldestIndex)) {
            return "'oldest' " + *problem;
        }
    } else {
        // A ring holds at most capacity - 1 records: full, the write position meets the oldest.
        std::int64_t count = 0;
        if (Problem problem = IntegerIn(value["records"], 0, last, count)) {
            return "'records' " + *problem;
        }
        if (!write) {
            writeIndex = count;
        }
        oldestIndex = (writeIndex - count + capacity) % capacity;
    }
    journal = {static_cast<std::uint32_t>(capacity), static_cast<std::uint32_t>(oldestIndex),
               static_cast<std::uint32_t>(writeIndex)};
    return std::nullopt;
}

}  // namespace

Problem ReadEventJournal(const Json& value, DetectorSetup& setup) {
    return ReadJournal(value, setup.eventJournal);
}

Problem ReadMeJournal(const Json& value, DetectorSetup& setup) {
    return ReadJournal(value, setup.meJournal);
}

}  // namespace kavrim::sim::state
