// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibmodbusJournalReader.h"

#include <cerrno>
#include <chrono>

#include "JournalReadPlan.h"
#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "core/records/DeviceState.h"
#include "core/records/JournalBuffer.h"

namespace kavrim::bench {

using namespace detector;

namespace {

// libmodbus hands registers over as numbers; the detector's images are their bytes in wire
// order, high byte first.
void WireBytes(const std::uint16_t* registers, std::size_t count, std::uint8_t* bytes) {
    // `bytes` needs room for 2 * count: register 0x1234 becomes 0x12, 0x34.
    for (std::size_t i = 0; i < count; ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(registers[i] >> 8);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(registers[i]);
    }
}

// Call it straight after the libmodbus call that failed, before anything else can change errno.
std::string Failure(const char* what) {
    return std::string(what) + ": " + modbus_strerror(errno);
}

}  // namespace

LibmodbusJournalReader::LibmodbusJournalReader(std::uint16_t port, std::uint8_t unit)
    : context_(modbus_new_tcp("127.0.0.1", port)) {
    // The checks stop at the first failure, so a null context is never used. Read() does not look
    // at connected_; callers ask IsOpen() first.
    connected_ = context_ != nullptr && modbus_set_slave(context_.get(), unit) == 0 &&
                 modbus_connect(context_.get()) == 0;
}

LibmodbusJournalReader::~LibmodbusJournalReader() {
    // Only the connection is closed here; the context itself is freed afterwards by the
    // unique_ptr's deleter.
    if (connected_) {
        modbus_close(context_.get());
    }
}

bool LibmodbusJournalReader::ReadGeometry(JournalGeometry& geometry, std::string& error) {
    if (modbus_read_input_registers(context_.get(), kJournalIndexes, kJournalIndexesRegisters,
                                    registers_) != kJournalIndexesRegisters) {
        error = Failure("index block");
        return false;
    }
    std::uint8_t image[2 * kJournalIndexesRegisters];
    WireBytes(registers_, kJournalIndexesRegisters, image);
    // Each field is a little-endian 32-bit number across two registers: 12288 (bytes 00 30 00 00)
    // arrives as 0x0030, 0x0000.
    geometry =
        EventJournalGeometry(LoadLe32(image + 4 * kEventOldest), LoadLe32(image + 4 * kEventWrite),
                             LoadLe32(image + 4 * kEventCapacity));
    // Checked before the geometry is used, since the capacity sizes slots_ and the page size
    // divides record indexes.
    if (!geometry.IsConsistent() || geometry.capacity > EventJournalBuffer::kMaxCapacity) {
        error = "the index block describes no ring";
        return false;
    }
    return true;
}

// `page` is the index of the page's first record, not a page number. The initial -1 in the wider
// signed page_ equals no such index, so the first call always writes.
bool LibmodbusJournalReader::SelectPage(std::uint32_t page, std::string& error) {
    if (page == page_) {
        return true;
    }
    std::uint8_t image[4];
    StoreLe32(image, page);
    const std::uint16_t values[kJournalPageSelectRegisters] = {
        static_cast<std::uint16_t>(image[0] << 8 | image[1]),
        static_cast<std::uint16_t>(image[2] << 8 | image[3])};
    if (modbus_write_registers(context_.get(), kJournalPageSelect, kJournalPageSelectRegisters,
                               values) != kJournalPageSelectRegisters) {
        error = Failure("page select");
        return false;
    }
    // Remembered only once the write has succeeded; after a failure the next call does not take
    // the new page for selected.
    page_ = page;
    return true;
}

bool LibmodbusJournalReader::ReadChunk(const JournalGeometry& geometry, const JournalChunk& chunk,
                                       std::string& error) {
    // With pages of 100 records, say, a chunk from 205 has inPage 5 and selects page 200.
    const std::uint32_t inPage = chunk.lowest % geometry.pageRecords;
    if (!SelectPage(chunk.lowest - inPage, error)) {
        return false;
    }
    // The quantity counts registers, but the start address moves by one per record, not by the
    // registers a record takes.
    const int registers = static_cast<int>(chunk.count * kEventRecordRegisters);
    if (modbus_read_input_registers(context_.get(), static_cast<int>(kEventRecordBase + inPage),
                                    registers, registers_) != registers) {
        error = Failure("records");
        return false;
    }
    std::uint8_t image[ModbusJournalRecord::kImageSize];
    for (std::uint32_t j = 0; j < chunk.count; ++j) {
        WireBytes(registers_ + j * kEventRecordRegisters, kEventRecordRegisters, image);
        // A record that does not decode leaves its slot absent, and the read goes on.
        if (const std::optional<ModbusJournalRecord> record = DecodeJournalRecord(image)) {
            slots_[chunk.lowest + j] = Slot{*record, true};
        }
    }
    return true;
}

// Walks back from the slot before `write` to `oldest`, wrapping at 0: capacity 5, oldest 3, write
// 1 gives 0, 4, 3. Equal indexes give an empty list.
SensorJournalContent LibmodbusJournalReader::NewestFirst(const JournalGeometry& geometry) const {
    SensorJournalContent content;
    std::uint32_t index = geometry.write;
    while (index != geometry.oldest) {
        index = index == 0 ? geometry.capacity - 1 : index - 1;
        // Stops at the first gap, so the result is an unbroken run from the newest record, without
        // anything older than the gap.
        if (!slots_[index].present) {
            break;
        }
        content.push_back(slots_[index].record);
    }
    return content;
}

LibmodbusRead LibmodbusJournalReader::Read() {
    LibmodbusRead read;
    const auto start = std::chrono::steady_clock::now();
    JournalGeometry geometry;
    if (!ReadGeometry(geometry, read.error)) {
        return read;
    }
    // Emptied for each read, or records of the previous one would pass for already read.
    slots_.assign(geometry.capacity, Slot{});
    JournalChunkPlanner planner(geometry);
    // The planner learns through this callback which slots are filled, so each chunk must be
    // stored before the next is asked for.
    while (const std::optional<JournalChunk> chunk = planner.Next([&](std::uint32_t index) {
        return index < slots_.size() && slots_[index].present;
    })) {
        if (!ReadChunk(geometry, *chunk, read.error)) {
            return read;
        }
    }
    // The clock stops before the list is put in order, so that copying is not in the figure.
    read.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    read.completed = true;
    read.content = NewestFirst(geometry);
    return read;
}

}  // namespace kavrim::bench
