// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/modbus/DetectorLayouts.h"

namespace kavrim {

// A 32-bit field the detector left empty: an empty measurement record's time, a missing reading
// or coordinate, a reset threshold in an event.
inline constexpr std::uint32_t kAbsentWord = 0xFFFFFFFFu;

// One event journal record. The detector sends it as a 16-byte little-endian image.
struct ModbusJournalRecord {
    static constexpr std::size_t kImageSize = layout::event_record::kSize;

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
    static constexpr std::size_t kImageSize = layout::me_record::kSize;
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

}  // namespace kavrim
