// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/journals/JournalRecords.h"

#include <bit>

namespace kavrim {
namespace {

// Unpacks a measurement record, whose flags word packs threshold marks, unit codes and single-bit
// flags for its slots. The flag readers shift a slot's field down to bit 0 and mask it.
unsigned SlotShift(int slot) {
    return static_cast<unsigned>(slot);
}

}  // namespace

namespace me_journal {

std::optional<float> Reading(const ModbusMeJournalRecord& record, int slot) {
    const std::uint32_t bits = record.readings[static_cast<std::size_t>(slot)];
    // Compared as raw bits: FFFFFFFF read as a float is a NaN, which is unequal even to itself.
    if (bits == kAbsentWord) {
        return std::nullopt;
    }
    return std::bit_cast<float>(bits);
}

bool HasAnyReading(const ModbusMeJournalRecord& record) {
    for (const std::uint32_t bits : record.readings) {
        if (bits != kAbsentWord) {
            return true;
        }
    }
    return false;
}

std::uint32_t ThresholdMarks(const ModbusMeJournalRecord& record, int slot) {
    // The shift binds before the mask. Flags 0x0500 with slot 2 shift by 8 and give 5, which is
    // kUpper1 and kLower1.
    return record.flags >> (4 * SlotShift(slot)) & 0xFu;
}

int SlotUnitCode(const ModbusMeJournalRecord& record, int slot) {
    // Three bits per slot from bit 16 on; slot 3 uses bits 25 to 27, just below kGlonassFlag.
    return static_cast<int>(record.flags >> (16 + 3 * SlotShift(slot)) & 0x7u);
}

bool HasAnyThresholdMark(const ModbusMeJournalRecord& record) {
    return (record.flags & kAllThresholdMarks) != 0;
}

bool PositionFromGlonass(const ModbusMeJournalRecord& record) {
    return (record.flags & kGlonassFlag) != 0;
}

bool HoldsChannels5To8(const ModbusMeJournalRecord& record) {
    return (record.flags & kChannels5To8Flag) != 0;
}

int ChannelOfSlot(const ModbusMeJournalRecord& record, int slot) {
    // Slot 1 gives index 1, or 5 when the flag is set.
    return (HoldsChannels5To8(record) ? ModbusMeJournalRecord::kSlots : 0) + slot;
}

}  // namespace me_journal

}  // namespace kavrim
