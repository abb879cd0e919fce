#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kavrim {

// A 32-bit field the detector left empty: an empty measurement record's time, a missing reading
// or coordinate, a reset threshold in an event.
inline constexpr std::uint32_t kAbsentWord = 0xFFFFFFFFu;

// One event journal record. The detector sends it as a 16-byte little-endian image.
struct ModbusJournalRecord {
    static constexpr std::size_t kImageSize = 16;

    std::uint32_t time = 0;  // seconds since 1970-01-01 UTC
    std::uint32_t code = 0;
    std::uint32_t p1 = 0;
    std::uint32_t p2 = 0;

    bool operator==(const ModbusJournalRecord&) const = default;
};

// One measurement journal record: an instant's readings of four channel slots. The detector
// sends it as a 32-byte little-endian image. Floats are kept as their bits, since the pattern
// FFFFFFFF (a NaN) marks a value that is not there.
struct ModbusMeJournalRecord {
    static constexpr std::size_t kImageSize = 32;
    static constexpr int kSlots = 4;

    std::uint32_t time = kAbsentWord;
    std::array<std::uint32_t, kSlots> readings{kAbsentWord, kAbsentWord, kAbsentWord, kAbsentWord};
    std::uint32_t latitude = kAbsentWord;
    std::uint32_t longitude = kAbsentWord;
    std::uint32_t flags = 0;

    bool operator==(const ModbusMeJournalRecord&) const = default;
};

// Decoding from the image; empty unless the image has exactly the record's size.
std::optional<ModbusJournalRecord> DecodeJournalRecord(std::span<const std::uint8_t> image);
std::optional<ModbusMeJournalRecord> DecodeMeJournalRecord(std::span<const std::uint8_t> image);

// The image the detector would send (the simulator serves these).
std::array<std::uint8_t, ModbusJournalRecord::kImageSize> EncodeJournalRecord(
    const ModbusJournalRecord& record);
std::array<std::uint8_t, ModbusMeJournalRecord::kImageSize> EncodeMeJournalRecord(
    const ModbusMeJournalRecord& record);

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
