// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <modbus.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/JournalChunks.h"
#include "core/journals/JournalContent.h"

namespace kavrim::bench {

// One event journal read by libmodbus's client, timed.
struct LibmodbusRead {
    bool completed = false;
    double seconds = 0;
    SensorJournalContent content;  // newest first
    std::string error;
};

// libmodbus's own client reading the event journal the way the engine does: the index block,
// the page select when the page changes, then the chunks of the engine's planner (at most 15
// records each, newest first) at the same addresses, each record decoded and stored as it
// arrives. One connection for all reads; the selected page is remembered across reads, as the
// engine's master remembers it.
class LibmodbusJournalReader {
  public:
    LibmodbusJournalReader(std::uint16_t port, std::uint8_t unit);
    ~LibmodbusJournalReader();
    LibmodbusJournalReader(const LibmodbusJournalReader&) = delete;
    LibmodbusJournalReader& operator=(const LibmodbusJournalReader&) = delete;

    bool IsOpen() const { return connected_; }
    LibmodbusRead Read();

  private:
    struct Deleter {
        void operator()(modbus_t* context) const { modbus_free(context); }
    };
    struct Slot {
        ModbusJournalRecord record;
        bool present = false;
    };

    bool ReadGeometry(JournalGeometry& geometry, std::string& error);
    bool SelectPage(std::uint32_t page, std::string& error);
    bool ReadChunk(const JournalGeometry& geometry, const JournalChunk& chunk, std::string& error);
    SensorJournalContent NewestFirst(const JournalGeometry& geometry) const;

    std::unique_ptr<modbus_t, Deleter> context_;
    bool connected_ = false;
    std::int64_t page_ = -1;  // none selected yet
    std::vector<Slot> slots_;
    std::uint16_t registers_[MODBUS_MAX_READ_REGISTERS] = {};
};

}  // namespace kavrim::bench
