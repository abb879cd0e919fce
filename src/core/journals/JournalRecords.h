// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "core/modbus/JournalRecordImages.h"

namespace kavrim {

// The parts of a measurement record. A slot is 0..3; the caller keeps it in range.
namespace me_journal {

// Flags bits 4k..4k+3 of slot k.
enum ThresholdMark : std::uint32_t {
    kUpper1 = 1u << 0,
    kUpper2 = 1u << 1,
    kLower1 = 1u << 2,
    kLower2 = 1u << 3,
};

inline constexpr std::uint32_t kAllThresholdMarks = 0xFFFFu;
inline constexpr std::uint32_t kGlonassFlag = 1u << 28;
inline constexpr std::uint32_t kChannels5To8Flag = 1u << 31;

std::optional<float> Reading(const ModbusMeJournalRecord& record, int slot);
bool HasAnyReading(const ModbusMeJournalRecord& record);
std::uint32_t ThresholdMarks(const ModbusMeJournalRecord& record, int slot);  // 0..15
int SlotUnitCode(const ModbusMeJournalRecord& record, int slot);              // 0..7
bool HasAnyThresholdMark(const ModbusMeJournalRecord& record);
bool PositionFromGlonass(const ModbusMeJournalRecord& record);
// The record holds channels 5-8 in slots 0-3; otherwise channels 1-4.
bool HoldsChannels5To8(const ModbusMeJournalRecord& record);
// Index (0-based) of the channel that a slot holds: 0..7.
int ChannelOfSlot(const ModbusMeJournalRecord& record, int slot);

}  // namespace me_journal

}  // namespace kavrim
