#pragma once

#include <cstdint>

#include "core/records/JournalBuffer.h"

namespace kavrim {

enum JournalReadStatus : std::int32_t {
    kJournalNotRead = 0,
    kJournalReading = 1,
    kJournalReadFailed = 2,
    kJournalReadFinished = 3,
};

// One journal as the engine read it, with the progress of the read. Guarded by the data lock.
template <typename Buffer>
struct JournalReadState {
    Buffer buffer;
    std::uint32_t recordsRead = 0;
    std::uint32_t recordsToRead = 0;
    std::int32_t status = kJournalNotRead;

    // After the detector's journal was cleared: nothing read, nothing to show.
    void Clear() {
        buffer.Clear();
        recordsRead = 0;
        recordsToRead = 0;
        status = kJournalNotRead;
    }
};

using EventJournalReadState = JournalReadState<EventJournalBuffer>;
using MeJournalReadState = JournalReadState<MeJournalBuffer>;

}  // namespace kavrim
