// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/modbus/JournalRecordImages.h"

namespace kavrim {

// Where a journal read may start from instead of reading the whole ring: the ring as it was when
// everything in it was last read from the detector `serial`, and the newest record of that read.
// The read then takes only the records written since, plus that newest one to see that the ring
// still continues it.
struct JournalContinuation {
    std::string serial;
    std::uint32_t oldest = 0;
    std::uint32_t write = 0;
    std::uint32_t capacity = 0;
    // The record before `write` as it was read; absent when the ring was empty.
    std::optional<ModbusJournalRecord> newestEvent;
    std::optional<ModbusMeJournalRecord> newestMeasurement;
};

// How a journal read runs: as the journal pages read (the default: the whole ring, nothing
// else), or with the detector's serial number read first, and then perhaps only what follows
// the continuation of the detector with that serial number.
struct JournalReadRequest {
    bool readSerialNumber = false;
    std::vector<JournalContinuation> continuations;  // only with readSerialNumber
};

}  // namespace kavrim
