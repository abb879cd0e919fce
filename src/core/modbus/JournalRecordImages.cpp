// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/JournalRecordImages.h"

namespace kavrim {

using layout::LoadField;
using layout::StoreField;

// Turns journal records into their byte images and back, field by field through the layout tables,
// so decoding and encoding share the same offsets. The decoders insist on the exact image size
// before reading, because LoadField gives 0 for bytes that are not there and a cut-off record
// would pass for real zeros.
std::optional<ModbusJournalRecord> DecodeJournalRecord(std::span<const std::uint8_t> image) {
    using namespace layout::event_record;
    if (image.size() != kSize) {
        return std::nullopt;
    }
    return ModbusJournalRecord{LoadField(image, kTime), LoadField(image, kCode),
                               LoadField(image, kFirst), LoadField(image, kSecond)};
}

std::optional<ModbusMeJournalRecord> DecodeMeJournalRecord(std::span<const std::uint8_t> image) {
    using namespace layout::me_record;
    if (image.size() != kSize) {
        return std::nullopt;
    }
    ModbusMeJournalRecord record;
    record.time = LoadField(image, kTime);
    // Readings stay raw 32-bit patterns, so the absent mark FFFFFFFF comes through unchanged. Slot
    // 2 is read from offset 12.
    for (std::size_t slot = 0; slot < record.readings.size(); ++slot) {
        record.readings[slot] = LoadField(image, kReadings[slot]);
    }
    record.latitude = LoadField(image, kLatitude);
    record.longitude = LoadField(image, kLongitude);
    record.flags = LoadField(image, kFlags);
    return record;
}

std::array<std::uint8_t, ModbusJournalRecord::kImageSize> EncodeJournalRecord(
    const ModbusJournalRecord& record) {
    using namespace layout::event_record;
    std::array<std::uint8_t, kSize> image{};
    StoreField(image, kTime, record.time);
    StoreField(image, kCode, record.code);
    StoreField(image, kFirst, record.p1);
    StoreField(image, kSecond, record.p2);
    return image;
}

// A default-constructed record encodes as an empty one: FFFFFFFF in the time, the readings and
// both coordinates, and zero flags.
std::array<std::uint8_t, ModbusMeJournalRecord::kImageSize> EncodeMeJournalRecord(
    const ModbusMeJournalRecord& record) {
    using namespace layout::me_record;
    std::array<std::uint8_t, kSize> image{};
    StoreField(image, kTime, record.time);
    for (std::size_t slot = 0; slot < record.readings.size(); ++slot) {
        StoreField(image, kReadings[slot], record.readings[slot]);
    }
    StoreField(image, kLatitude, record.latitude);
    StoreField(image, kLongitude, record.longitude);
    StoreField(image, kFlags, record.flags);
    return image;
}

}  // namespace kavrim
