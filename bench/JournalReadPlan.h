// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "core/engine/JournalChunks.h"

namespace kavrim::bench {

// The engine asks for at most this many event records per request.
inline constexpr std::uint32_t kEventRecordsPerRequest = 15;

// The event journal's layout as the detector reports it: the ring and its paging.
JournalGeometry EventJournalGeometry(std::uint32_t oldest, std::uint32_t write,
                                     std::uint32_t capacity);

// Every chunk of a read of the whole journal, in the order the engine asks for them.
std::vector<JournalChunk> PlanWholeRead(const JournalGeometry& geometry);

// Bytes on a serial link (RTU framing) for one whole read: the index block, each page select
// and each chunk, request and answer, as the tool frames them. Wire silence between frames and
// the detector's turnaround are not counted, so the time from it is a lower bound.
struct SerialWireBytes {
    std::uint64_t requestBytes = 0;
    std::uint64_t answerBytes = 0;
    std::uint32_t exchanges = 0;
    std::uint32_t pageSelects = 0;

    std::uint64_t Total() const { return requestBytes + answerBytes; }
    // 8 data bits, no parity, one start and one stop bit: 10 bits a byte.
    double Seconds(std::uint32_t baud) const { return Total() * 10.0 / baud; }
};

SerialWireBytes WholeReadOnSerialLink(const JournalGeometry& geometry, std::uint8_t unit);

}  // namespace kavrim::bench
