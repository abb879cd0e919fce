// SPDX-License-Identifier: GPL-3.0-or-later
// Journal records as the detector sends them: every 16-byte event record and 32-byte measurement
// record image decoded and turned into the texts the pages and the CSV files show.
//
// One input: byte 0 bit 0 shows only threshold records, then the images, cut into event records
// and, from the same bytes, measurement records.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzInput.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalRecords.h"
#include "core/journals/MeJournalRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kavrim;
    fuzz::FuzzInput input(data, size);
    const bool thresholdsOnly = (input.Byte() & 0x01) != 0;
    const fuzz::Bytes images = input.Rest();
    const std::span<const std::uint8_t> bytes(images);

    for (std::size_t at = 0; at + ModbusJournalRecord::kImageSize <= bytes.size();
         at += ModbusJournalRecord::kImageSize) {
        const auto image = bytes.subspan(at, ModbusJournalRecord::kImageSize);
        const auto record = DecodeJournalRecord(image);
        KAVRIM_FUZZ_ASSERT(record.has_value());
        const auto encoded = EncodeJournalRecord(*record);
        KAVRIM_FUZZ_ASSERT(std::equal(encoded.begin(), encoded.end(), image.begin()));
        KAVRIM_FUZZ_ASSERT(!EventJournalMessage(*record).empty());
        (void)EventJournalTimeText(*record);
    }
    // A partial image is not a record.
    KAVRIM_FUZZ_ASSERT(bytes.size() == ModbusJournalRecord::kImageSize ||
                       !DecodeJournalRecord(bytes).has_value());

    std::vector<ModbusMeJournalRecord> records;
    for (std::size_t at = 0; at + ModbusMeJournalRecord::kImageSize <= bytes.size();
         at += ModbusMeJournalRecord::kImageSize) {
        const auto image = bytes.subspan(at, ModbusMeJournalRecord::kImageSize);
        const auto record = DecodeMeJournalRecord(image);
        KAVRIM_FUZZ_ASSERT(record.has_value());
        const auto encoded = EncodeMeJournalRecord(*record);
        KAVRIM_FUZZ_ASSERT(std::equal(encoded.begin(), encoded.end(), image.begin()));
        for (int slot = 0; slot < ModbusMeJournalRecord::kSlots; ++slot) {
            const int channel = me_journal::ChannelOfSlot(*record, slot);
            KAVRIM_FUZZ_ASSERT(channel >= 0 && channel < 8);
            (void)MeJournalChannelCell(*record, slot, thresholdsOnly);
        }
        (void)MeJournalCoordinatesCell(*record);
        records.push_back(*record);
    }
    const std::vector<MeJournalRow> rows = BuildMeJournalRows(records, thresholdsOnly);
    KAVRIM_FUZZ_ASSERT(rows.size() <= records.size());
    return 0;
}
