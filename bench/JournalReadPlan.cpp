// SPDX-License-Identifier: GPL-3.0-or-later
#include "JournalReadPlan.h"

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/ModbusFrame.h"

namespace kavrim::bench {

using namespace detector;

// Works out, without any I/O, which requests a whole journal read takes and how many bytes they
// come to on a serial link. The geometry feeds a planner that is run until it has no chunk left,
// and the resulting chunks are then replayed as RTU frames whose sizes are added up.
JournalGeometry EventJournalGeometry(std::uint32_t oldest, std::uint32_t write,
                                     std::uint32_t capacity) {
    return {oldest, write, capacity, kEventPageRecords, kEventRecordsPerRequest};
}

std::vector<JournalChunk> PlanWholeRead(const JournalGeometry& geometry) {
    std::vector<bool> present(geometry.capacity, false);
    JournalChunkPlanner planner(geometry);
    std::vector<JournalChunk> chunks;
    // The planner sees progress only through this callback, so each chunk is marked present at
    // once, as if its answer had arrived.
    while (const std::optional<JournalChunk> chunk = planner.Next(
               [&](std::uint32_t index) { return index < present.size() && present[index]; })) {
        for (std::uint32_t j = 0; j < chunk->count; ++j) {
            present[chunk->lowest + j] = true;
        }
        chunks.push_back(*chunk);
    }
    return chunks;
}

SerialWireBytes WholeReadOnSerialLink(const JournalGeometry& geometry, std::uint8_t unit) {
    SerialWireBytes wire;
    std::vector<std::uint8_t> frame;
    const auto add = [&](const modbus::Request& request, const std::uint8_t* data) {
        // The frame buffer receives the request; the returned value is counted as the answer's
        // length.
        const std::size_t answer = modbus::BuildRtuRequest(request, data, frame);
        wire.requestBytes += frame.size();
        wire.answerBytes += answer;
        ++wire.exchanges;
    };
    add({unit, modbus::kReadInputRegisters, kJournalIndexes, kJournalIndexesRegisters, 0}, nullptr);
    // Wider than a page number and negative, so even page 0 gets selected before the first chunk.
    std::int64_t selectedPage = -1;
    for (const JournalChunk& chunk : PlanWholeRead(geometry)) {
        // The page is named by its first record: with 128 records a page, lowest 300 gives page
        // 256 and offset 44.
        const std::uint32_t page = chunk.lowest - chunk.lowest % geometry.pageRecords;
        if (page != selectedPage) {
            std::uint8_t image[4];
            StoreLe32(image, page);
            add({unit, modbus::kWriteMultipleRegisters, kJournalPageSelect,
                 kJournalPageSelectRegisters, 0},
                image);
            ++wire.pageSelects;
            selectedPage = page;
        }
        // The address advances by one per record, while the length counts registers.
        const auto address =
            static_cast<std::uint16_t>(kEventRecordBase + chunk.lowest % geometry.pageRecords);
        const auto registers = static_cast<std::uint16_t>(chunk.count * kEventRecordRegisters);
        add({unit, modbus::kReadInputRegisters, address, registers, 0}, nullptr);
    }
    return wire;
}

}  // namespace kavrim::bench
