#include "core/journals/JournalRecords.h"

#include <bit>

namespace kavrim {
namespace {

std::uint32_t WordAt(std::span<const std::uint8_t> image, std::size_t word) {
    const std::size_t at = word * 4;
    return static_cast<std::uint32_t>(image[at]) | static_cast<std::uint32_t>(image[at + 1]) << 8 |
           static_cast<std::uint32_t>(image[at + 2]) << 16 |
           static_cast<std::uint32_t>(image[at + 3]) << 24;
}

void PutWord(std::span<std::uint8_t> image, std::size_t word, std::uint32_t value) {
    const std::size_t at = word * 4;
    for (std::size_t i = 0; i < 4; ++i) {
        image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

unsigned SlotShift(int slot) {
    return static_cast<unsigned>(slot);
}

}  // namespace

std::optional<ModbusJournalRecord> DecodeJournalRecord(std::span<const std::uint8_t> image) {
    if (image.size() != ModbusJournalRecord::kImageSize) {
        return std::nullopt;
    }
    return ModbusJournalRecord{WordAt(image, 0), WordAt(image, 1), WordAt(image, 2),
                               WordAt(image, 3)};
}

std::optional<ModbusMeJournalRecord> DecodeMeJournalRecord(std::span<const std::uint8_t> image) {
    if (image.size() != ModbusMeJournalRecord::kImageSize) {
        return std::nullopt;
    }
    ModbusMeJournalRecord record;
    record.time = WordAt(image, 0);
    for (std::size_t slot = 0; slot < record.readings.size(); ++slot) {
        record.readings[slot] = WordAt(image, 1 + slot);
    }
    record.latitude = WordAt(image, 5);
    record.longitude = WordAt(image, 6);
    record.flags = WordAt(image, 7);
    return record;
}

std::array<std::uint8_t, ModbusJournalRecord::kImageSize> EncodeJournalRecord(
    const ModbusJournalRecord& record) {
    std::array<std::uint8_t, ModbusJournalRecord::kImageSize> image{};
    PutWord(image, 0, record.time);
    PutWord(image, 1, record.code);
    PutWord(image, 2, record.p1);
    PutWord(image, 3, record.p2);
    return image;
}

std::array<std::uint8_t, ModbusMeJournalRecord::kImageSize> EncodeMeJournalRecord(
    const ModbusMeJournalRecord& record) {
    std::array<std::uint8_t, ModbusMeJournalRecord::kImageSize> image{};
    PutWord(image, 0, record.time);
    for (std::size_t slot = 0; slot < record.readings.size(); ++slot) {
        PutWord(image, 1 + slot, record.readings[slot]);
    }
    PutWord(image, 5, record.latitude);
    PutWord(image, 6, record.longitude);
    PutWord(image, 7, record.flags);
    return image;
}

namespace me_journal {

std::optional<float> Reading(const ModbusMeJournalRecord& record, int slot) {
    const std::uint32_t bits = record.readings[static_cast<std::size_t>(slot)];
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
    return record.flags >> (4 * SlotShift(slot)) & 0xFu;
}

int SlotUnitCode(const ModbusMeJournalRecord& record, int slot) {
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
    return (HoldsChannels5To8(record) ? ModbusMeJournalRecord::kSlots : 0) + slot;
}

}  // namespace me_journal

}  // namespace kavrim
