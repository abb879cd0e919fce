// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/JournalBuffer.h"
#include "sim/BlockPatch.h"
#include "sim/ChannelRecords.h"
#include "sim/CommandRegister.h"
#include "sim/IdentityRegisters.h"

namespace kavrim::sim {

inline constexpr std::uint8_t kDefaultModbusAddress = 1;
inline constexpr std::uint64_t kDefaultSeed = 1;
// The largest journal the simulator keeps (the tool refuses larger ones as garbage).
inline constexpr std::uint32_t kMaxJournalCapacity = 1u << 20;

// Where a journal ring stands; the records from the oldest up to the write position are
// generated (see EventJournalFiller.h and MeJournalFiller.h).
struct JournalSetup {
    std::uint32_t capacity = 0;
    std::uint32_t oldest = 0;
    std::uint32_t write = 0;
};

// The indexes describe a ring: a capacity, and both indexes below it.
inline bool IsRing(const JournalSetup& journal) {
    return journal.capacity > 0 && journal.oldest < journal.capacity &&
           journal.write < journal.capacity;
}

inline std::uint32_t RecordCount(const JournalSetup& journal) {
    return JournalRecordCount(journal.oldest, journal.write, journal.capacity);
}

// A few hundred records in rings of one page each, wrapped: the journals were cleared at the
// last service and have filled again past the end of the ring since, so a plain read of a fresh
// detector already goes through the tool's wrap-around path.
inline constexpr JournalSetup kDefaultEventJournal{12288, 12188, 200};  // 300 records
inline constexpr JournalSetup kDefaultMeJournal{32768, 32568, 200};     // 400 records

// A block of registers stored as it is (the state file's "input_registers"): it replaces what
// the detector model serves at that start address.
struct StoredRegisters {
    std::uint16_t address = 0;
    std::vector<std::uint16_t> registers;
    bool writable = false;
};

// Everything a simulated detector starts with. A default one is a fresh detector; the state
// file and the command line change it before the detector is built from it.
struct DetectorSetup {
    std::uint8_t modbusAddress = kDefaultModbusAddress;
    // The same seed gives the same keys, journals and readings (for the same time).
    std::uint64_t seed = kDefaultSeed;
    // None: KAVRIM_SIM_DEVICE_PASSWORD, else the tool's default (ResolveDevicePassword).
    std::optional<std::string> devicePassword;
    bool unlocked = false;
    // None: the environment variables, else the tool's defaults (ResolveModulePasswords).
    std::optional<std::string> calibrationPassword;
    std::optional<std::string> manufacturerPassword;
    // Milliseconds since 1970 at which the detector's time stands still; none: the PC's clock.
    std::optional<std::int64_t> fixedTimeMs;
    // The detector's clock runs this far from its time.
    std::int64_t clockOffsetSeconds = 0;
    DetectorIdentity identity;
    // Fields changed from the defaults, by byte offset within each image.
    BlockPatches common;
    BlockPatches communication;
    BlockPatches lorawan;
    BlockPatches environment;  // fixed fields of the environment block
    BlockPatches position;     // fixed fields of the position block
    ChannelSetups channels = DefaultChannels();
    JournalSetup eventJournal = kDefaultEventJournal;
    JournalSetup meJournal = kDefaultMeJournal;
    std::uint32_t clearDurationMs = kDefaultClearDurationMs;
    std::vector<StoredRegisters> storedRegisters;  // applied last
};

}  // namespace kavrim::sim
