// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "JournalTestSupport.h"
#include "core/journals/JournalContent.h"

namespace kavrim {
namespace {

using test::Bits;

// An event record whose time is its ring index, so a copy reads as a list of indices.
ModbusJournalRecord EventAt(std::uint32_t index) {
    // Code and parameters are the same in each record, so nothing but the time tells two of them
    // apart.
    return {index, 1, 0, 0};
}

// Reduces a copy to its ring indices, so that order and length are checked by one vector
// comparison.
std::vector<std::uint32_t> TimesOf(const SensorJournalContent& content) {
    std::vector<std::uint32_t> times;
    for (const ModbusJournalRecord& record : content) {
        times.push_back(record.time);
    }
    return times;
}

TEST(JournalBufferTest, RecordCountOfTheIndexBlock) {
    EXPECT_EQ(JournalRecordCount(0, 40, 100), 40u);
    // When the write position lies below the oldest index, the run wraps: 1010 - 1000 = 10 records
    // up to the end of the ring plus 5 from its start make 15.
    EXPECT_EQ(JournalRecordCount(1000, 5, 1010), 15u);
    // Equal positions mean an empty journal. A full ring is told apart by a write position equal
    // to the capacity, as in the next check.
    EXPECT_EQ(JournalRecordCount(7, 7, 100), 0u);
    EXPECT_EQ(JournalRecordCount(0, 100, 100), 100u);
}

TEST(JournalBufferTest, ResetMarksEverySlotAbsentAndKeepsTheSlotsOfTheSameCapacity) {
    EventJournalBuffer buffer;
    EXPECT_FALSE(buffer.IsValid());
    // The run is 2, 3, 0: from the oldest index 2 up to, but not including, write position 1,
    // which makes three records in a ring of 4.
    ASSERT_TRUE(buffer.Reset(2, 1, 4));
    EXPECT_TRUE(buffer.IsValid());
    EXPECT_EQ(buffer.Capacity(), 4u);
    EXPECT_EQ(buffer.RecordCount(), 3u);
    EXPECT_TRUE(buffer.Store(3, EventAt(3)));
    EXPECT_TRUE(buffer.IsPresent(3));
    EXPECT_FALSE(buffer.IsPresent(2));
    // Indices run from 0 to 3, so the index equal to the capacity is refused and stores nothing.
    EXPECT_FALSE(buffer.Store(4, EventAt(4)));
    EXPECT_FALSE(buffer.IsPresent(4));

    // The capacity is unchanged, yet slot 3 must be absent again; otherwise a record of the
    // previous read would pass for one of the new read.
    ASSERT_TRUE(buffer.Reset(0, 2, 4));
    EXPECT_FALSE(buffer.IsPresent(3));
    EXPECT_EQ(buffer.Oldest(), 0u);
    EXPECT_EQ(buffer.WritePosition(), 2u);

    ASSERT_TRUE(buffer.Reset(0, 0, 10));
    EXPECT_EQ(buffer.Capacity(), 10u);
    // The journal is empty by its positions, but Store checks an index against the capacity and
    // not against the run of records.
    EXPECT_TRUE(buffer.Store(9, EventAt(9)));

    buffer.Clear();
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_FALSE(buffer.IsPresent(9));
}

TEST(JournalBufferTest, AbsurdCapacityIsRefused) {
    MeJournalBuffer buffer;
    ASSERT_TRUE(buffer.Reset(0, 1, 8));
    // A refused Reset does not fall back to the ring of 8 set up before: the buffer ends invalid
    // with capacity 0, and a copy of it is empty.
    EXPECT_FALSE(buffer.Reset(0, 1, 0xFFFFFFFF));
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_TRUE(CopySensorMeJournalContent(buffer, false).empty());
}

struct CopyCase {
    const char* what;
    std::uint32_t oldest;
    std::uint32_t write;
    // Positions equal to the capacity are legal and those beyond it are not; the table tries both.
    std::uint32_t capacity;
    std::vector<std::uint32_t> stored;    // ring indices read so far
    std::vector<std::uint32_t> expected;  // the copy, newest first
};

std::ostream& operator<<(std::ostream& out, const CopyCase& c) {
    return out << c.what;
}

class EventJournalContentTest : public testing::TestWithParam<CopyCase> {};

TEST_P(EventJournalContentTest, NewestFirstUntilTheFirstAbsentSlot) {
    const CopyCase& c = GetParam();
    EventJournalBuffer buffer;
    // The results of Reset and Store are not checked, because some cases pass positions or a
    // capacity that may be refused. What counts is that the copy then comes out empty.
    buffer.Reset(c.oldest, c.write, c.capacity);
    for (const std::uint32_t index : c.stored) {
        buffer.Store(index, EventAt(index));
    }
    EXPECT_EQ(TimesOf(CopySensorJournalContent(buffer)), c.expected);
}

// The copy starts just below the write position and steps down, going from index 0 to the last
// slot. With oldest 6, write 2 and capacity 8 it visits 1, 0, 7 and then 6; slot 6 has not been
// read, so the result is 1, 0, 7. Stored slots outside the run are left out: oldest 2 and write 4
// give 3, 2 even when 0, 1, 4 and 5 are stored.
INSTANTIATE_TEST_SUITE_P(
    Copies, EventJournalContentTest,
    testing::Values(
        CopyCase{"plain run", 0, 4, 10, {0, 1, 2, 3}, {3, 2, 1, 0}},
        CopyCase{"wraps below index 0",
                 1000,
                 5,
                 1010,
                 {0, 1, 2, 3, 4, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009},
                 {4, 3, 2, 1, 0, 1009, 1008, 1007, 1006, 1005, 1004, 1003, 1002, 1001, 1000}},
        CopyCase{"stops at the first slot not read", 1000, 5, 1010, {1, 2, 3, 4}, {4, 3, 2, 1}},
        CopyCase{"read only the newest chunk so far", 6, 2, 8, {0, 1, 7}, {1, 0, 7}},
        CopyCase{"nothing read yet", 0, 4, 10, {}, {}},
        CopyCase{"slots outside the ring are ignored", 2, 4, 10, {0, 1, 2, 3, 4, 5}, {3, 2}},
        CopyCase{"empty journal", 3, 3, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        CopyCase{"full ring from index 0", 0, 4, 4, {0, 1, 2, 3}, {3, 2, 1, 0}},
        CopyCase{"write position at the capacity wraps to 0", 1, 4, 4, {1, 2, 3}, {3, 2, 1}},
        CopyCase{"oldest at the capacity is index 0", 4, 2, 4, {0, 1, 2, 3}, {1, 0}},
        CopyCase{"capacity 0", 0, 3, 0, {}, {}},
        CopyCase{"write position beyond the ring", 0, 11, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        CopyCase{"oldest beyond the ring", 0xFFFFFFF0, 2, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}}));

class MeJournalContentTest : public testing::Test {
  protected:
    // Ring of 8: oldest 5, write 3, so the copy walks 2, 1, 0, 7, 6, 5.
    void SetUp() override { buffer_.Reset(5, 3, 8); }

    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on and
    // its own comparisons fail too.
    void Store(std::uint32_t index, const ModbusMeJournalRecord& record) {
        ASSERT_TRUE(buffer_.Store(index, record));
    }

    std::vector<std::uint32_t> Times(bool thresholdsOnly) const {
        std::vector<std::uint32_t> times;
        for (const ModbusMeJournalRecord& record :
             CopySensorMeJournalContent(buffer_, thresholdsOnly)) {
            times.push_back(record.time);
        }
        return times;
    }

    MeJournalBuffer buffer_;
};

TEST_F(MeJournalContentTest, SkipsEmptyRecordsAndRecordsWithoutReadings) {
    // A threshold mark on the second reading of a record. It is set in two records below, one with
    // that reading and one with no readings at all.
    const std::uint32_t mark = test::SlotFlags(1, me_journal::kUpper1, 1);
    Store(2, test::MeRecord({.time = 102, .readings = {Bits(1.0f)}}));
    Store(1, test::MeRecord({.time = kAbsentWord, .readings = {Bits(1.0f)}}));
    Store(0, test::MeRecord({.time = 100, .flags = mark}));
    Store(7, test::MeRecord({.time = 99, .readings = {kAbsentWord, Bits(3.0f)}, .flags = mark}));
    Store(6, test::MeRecord(
                 {.time = 98, .readings = {kAbsentWord, kAbsentWord, kAbsentWord, Bits(0.0f)}}));
    Store(5, test::MeRecord({.time = 97, .readings = {Bits(5.0f)}}));

    // Slot 1 drops out for its absent time and slot 0 for having no reading, despite its mark.
    // Slot 6 stays, because a reading of 0.0 is a value and not an absent word.
    EXPECT_EQ(Times(false), (std::vector<std::uint32_t>{102, 99, 98, 97}));
    // Only the record of time 99 has both a marked threshold and a reading to go with it.
    EXPECT_EQ(Times(true), (std::vector<std::uint32_t>{99}));
}

TEST_F(MeJournalContentTest, SkippedRecordsDoNotEndTheCopyButAnAbsentSlotDoes) {
    Store(2, test::MeRecord({.time = 102, .readings = {Bits(1.0f)}}));
    Store(1, test::MeRecord({.time = kAbsentWord}));
    Store(0, test::MeRecord({.time = 100, .readings = {Bits(1.0f)}}));
    // Slot 7 has not been read; 6 and 5 have.
    Store(6, test::MeRecord({.time = 98, .readings = {Bits(1.0f)}}));
    Store(5, test::MeRecord({.time = 97, .readings = {Bits(1.0f)}}));

    // The walk passes over slot 1, which is stored but empty, and ends at slot 7, which is not
    // stored. So 98 and 97 are missing although their slots hold good records.
    EXPECT_EQ(Times(false), (std::vector<std::uint32_t>{102, 100}));
}

}  // namespace
}  // namespace kavrim
