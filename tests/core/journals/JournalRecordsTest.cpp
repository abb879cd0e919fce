// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "JournalTestSupport.h"
#include "core/journals/JournalRecords.h"

namespace kavrim {
namespace {

TEST(JournalRecordDecodingTest, EventRecordIsLittleEndian) {
    const std::vector<std::uint8_t> image = {
        0x00, 0xF1, 0x53, 0x65,  // time 0x6553F100
        0x00, 0x01, 0x00, 0x00,  // code 256
        0x1B, 0x00, 0x00, 0x00,  // p1 27
        0xD0, 0xD5, 0xFF, 0xFF,  // p2 -10800
    };
    const auto record = DecodeJournalRecord(image);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->time, 0x6553F100u);
    EXPECT_EQ(record->code, 256u);
    EXPECT_EQ(record->p1, 27u);
    // The word is stored unsigned, so -10800 is compared as 0xFFFFD5D0, which is the bytes D0 D5
    // FF FF read from the low end.
    EXPECT_EQ(record->p2, static_cast<std::uint32_t>(-10800));
    const auto encoded = EncodeJournalRecord(*record);
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), image);
}

TEST(JournalRecordDecodingTest, MeasurementRecordIsLittleEndian) {
    const std::vector<std::uint8_t> image = {
        0x10, 0x20, 0x30, 0x40,  // time
        0x00, 0x00, 0xC8, 0x41,  // 25.0f
        0xFF, 0xFF, 0xFF, 0xFF,  // no reading
        0x00, 0x00, 0x00, 0x3F,  // 0.5f
        0x00, 0x00, 0x80, 0xBF,  // -1.0f
        0x00, 0x00, 0x5F, 0x42,  // latitude 55.75f
        0x00, 0x00, 0x80, 0x3F,  // longitude 1.0f
        0x21, 0x00, 0x01, 0x90,  // flags
    };
    const auto record = DecodeMeJournalRecord(image);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->time, 0x40302010u);
    EXPECT_EQ(me_journal::Reading(*record, 0), 25.0f);
    // All bits set marks a reading as absent. It must come back as no value, not as the NaN those
    // bits would form in a float.
    EXPECT_EQ(me_journal::Reading(*record, 1), std::nullopt);
    EXPECT_EQ(me_journal::Reading(*record, 2), 0.5f);
    EXPECT_EQ(me_journal::Reading(*record, 3), -1.0f);
    EXPECT_EQ(record->latitude, test::Bits(55.75f));
    EXPECT_EQ(record->longitude, test::Bits(1.0f));
    // The low half holds four mark bits per slot, the next twelve bits hold three unit bits per
    // slot. Here slot 0 has marks 1 and unit 1, and slot 1 has marks 2.
    EXPECT_EQ(record->flags, 0x90010021u);
    const auto encoded = EncodeMeJournalRecord(*record);
    EXPECT_EQ(std::vector<std::uint8_t>(encoded.begin(), encoded.end()), image);
}

TEST(JournalRecordDecodingTest, ImageOfAnyOtherSizeIsRefused) {
    const std::vector<std::uint8_t> bytes(64, 0);
    // The sizes lie next to the right one and at the size of the other record kind, so neither a
    // short image nor a longer one is decoded in part.
    for (const std::size_t size : {0u, 1u, 15u, 17u, 32u}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(DecodeJournalRecord(std::span(bytes.data(), size)));
    }
    for (const std::size_t size : {0u, 16u, 31u, 33u, 64u}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(DecodeMeJournalRecord(std::span(bytes.data(), size)));
    }
}

TEST(JournalRecordDecodingTest, MeasurementFlagsPerSlot) {
    ModbusMeJournalRecord record;
    // Slot 0: mark upper 1, unit 1; slot 1: none, unit 4; slot 2: marks 2 up and 1 down, unit 7;
    // slot 3: all marks, unit 0. Then GLONASS and channels 5-8.
    record.flags = test::SlotFlags(0, 0x1, 1) | test::SlotFlags(1, 0x0, 4) |
                   test::SlotFlags(2, 0x6, 7) | test::SlotFlags(3, 0xF, 0) |
                   me_journal::kGlonassFlag | me_journal::kChannels5To8Flag;
    // Slot 2 carries marks 6 at bits 8 to 11 and unit 7 at bits 22 to 24. Neighbouring slots
    // differ, so a wrong shift would show. With the channels 5-8 flag, slot 0 maps to channel
    // index 4.
    const std::uint32_t marks[] = {0x1, 0x0, 0x6, 0xF};
    const int units[] = {1, 4, 7, 0};
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(me_journal::ThresholdMarks(record, slot), marks[slot]);
        EXPECT_EQ(me_journal::SlotUnitCode(record, slot), units[slot]);
        EXPECT_EQ(me_journal::ChannelOfSlot(record, slot), 4 + slot);
    }
    EXPECT_TRUE(me_journal::PositionFromGlonass(record));
    EXPECT_TRUE(me_journal::HasAnyThresholdMark(record));

    // Unit 7 in slot 3 fills bits 25 to 27, the highest unit field. It must not be taken for a
    // threshold mark or for the GLONASS flag.
    record.flags = test::SlotFlags(3, 0, 7);
    EXPECT_FALSE(me_journal::HasAnyThresholdMark(record));
    EXPECT_FALSE(me_journal::PositionFromGlonass(record));
    EXPECT_EQ(me_journal::ChannelOfSlot(record, 3), 3);
}

}  // namespace
}  // namespace kavrim
