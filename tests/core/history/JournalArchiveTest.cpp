// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::test {
namespace {

// Archives reads of a device's ring journal and checks that overlapping reads add just what is
// new. A read is a list of records, newest first, with the ring's state at the time: first
// position, write position and size. ArchiveEvents and ArchiveMeasurements compare a read with
// what is held and return the numbers added and held. A read with a ring also leaves a tail, the
// place where the journal stood, which a clear removes. Times passed as now differ between reads
// to show which one stored a record.
constexpr HistoryTime kNow = 1'767'225'600;

// Events differ in position, time and code; the other two words are fixed, so equal times give
// records with equal content.
ArchivedEvent Event(std::uint32_t position, std::uint32_t time, std::uint32_t code = 5) {
    return {position, {time, code, 1, 2}, 0};
}

// The records of a read newest first, as the engine's buffer gives them.
std::vector<ArchivedEvent> Read(std::initializer_list<ArchivedEvent> newestFirst) {
    return newestFirst;
}

class JournalArchiveTest : public TemporaryFolderTest {
  protected:
    void SetUp() override {
        std::string error;
        history_ = ServiceHistory::Open(dir_ / "h.sqlite", error);
        ASSERT_TRUE(history_) << error;
    }

    // Keeps the archive's order, newest first, so comparing the vectors checks order as well as
    // content.
    std::vector<std::uint32_t> ArchivedTimes() {
        std::vector<std::uint32_t> times;
        for (const ArchivedEvent& event : history_->ArchivedEvents("42")) {
            times.push_back(event.record.time);
        }
        return times;
    }

    std::unique_ptr<ServiceHistory> history_;
};

TEST_F(JournalArchiveTest, ARecordReadTwiceIsStoredOnceAndTwinsFromTwoPlacesBothStay) {
    // Positions 0 and 1 hold records alike in every byte.
    const auto read = Read({Event(2, 300), Event(1, 200), Event(0, 200)});
    const JournalRing ring{0, 3, 8};
    const auto first = history_->ArchiveEvents("42", read, ring, kNow);
    ASSERT_TRUE(first) << history_->LastError();
    EXPECT_EQ(first->added, 3u);
    const auto second = history_->ArchiveEvents("42", read, ring, kNow + 60);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->added, 0u);
    // The same read a minute later finds its three records already there.
    EXPECT_EQ(second->held, 3u);
    EXPECT_EQ(ArchivedTimes(), (std::vector<std::uint32_t>{300, 200, 200}));
    // The second read does not touch the time of archiving: it stays kNow, not kNow + 60.
    EXPECT_EQ(history_->ArchivedEvents("42").front().archived, kNow);
    EXPECT_EQ(history_->ArchiveCounts("42").events, 3);
}

TEST_F(JournalArchiveTest, AReadAfterTheRingWrappedAddsOnlyTheRecordsThatOverwroteOthers) {
    // A ring of four holds three records: positions 0..2, write position 3.
    ASSERT_TRUE(history_->ArchiveEvents("42", Read({Event(2, 30), Event(1, 20), Event(0, 10)}),
                                        JournalRing{0, 3, 4}, kNow));
    // Two more records: position 3, then 0 over the oldest; the ring holds 2, 3, 0.
    const auto wrapped = history_->ArchiveEvents(
        "42", Read({Event(0, 50), Event(3, 40), Event(2, 30)}), JournalRing{2, 1, 4}, kNow + 60);
    ASSERT_TRUE(wrapped);
    // New are time 50 at position 0 and time 40 at position 3. Position 0 was archived before with
    // time 10, so position alone does not make a record known; its content must match too.
    EXPECT_EQ(wrapped->added, 2u);
    EXPECT_EQ(wrapped->held, 1u);
    // Indexes into the read, not ring positions: entries 0 and 1 were new, entry 2 was held.
    EXPECT_EQ(wrapped->addedIndexes, (std::vector<std::size_t>{0, 1}));
    // The record of time 10 is overwritten in the device but stays in the archive.
    EXPECT_EQ(ArchivedTimes(), (std::vector<std::uint32_t>{50, 40, 30, 20, 10}));
    const auto tail = history_->Tail("42", HistoryJournal::kEvents);
    ASSERT_TRUE(tail);
    // The tail follows the latest read, so its newest event is the one at position 0, although
    // that is the lowest position.
    EXPECT_EQ(tail->ring, (JournalRing{2, 1, 4}));
    ASSERT_TRUE(tail->newestEvent);
    EXPECT_EQ(tail->newestEvent->position, 0u);
    EXPECT_EQ(tail->newestEvent->record.time, 50u);
}

TEST_F(JournalArchiveTest, AClearLosesNoArchivedRecordAndEndsTheTail) {
    ASSERT_TRUE(history_->ArchiveEvents("42", Read({Event(1, 20), Event(0, 10)}),
                                        JournalRing{0, 2, 8}, kNow));
    // The tail must exist before the clear, or its absence afterwards would prove nothing.
    ASSERT_TRUE(history_->Tail("42", HistoryJournal::kEvents));
    JournalClearRecord clear;
    clear.detectorSerial = "42";
    clear.time = kNow + 5;
    clear.events = true;
    clear.eventsCleared = 2;
    clear.ok = true;
    ASSERT_TRUE(history_->RecordJournalClear(clear)) << history_->LastError();
    EXPECT_FALSE(history_->Tail("42", HistoryJournal::kEvents));
    // The cleared ring goes on at its write position; a record there is new.
    ASSERT_TRUE(
        history_->ArchiveEvents("42", Read({Event(2, 30)}), JournalRing{2, 3, 8}, kNow + 10));
    // The clear is recorded as an event of its own and takes nothing out of the archive: 20 and 10
    // are still there beside the new 30.
    EXPECT_EQ(ArchivedTimes(), (std::vector<std::uint32_t>{30, 20, 10}));
    const auto clears = history_->JournalClears("42");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].eventsCleared, 2);
    EXPECT_FALSE(clears[0].measurementsCleared);
}

TEST_F(JournalArchiveTest, APartialReadIsArchivedButLeavesNoTail) {
    // No ring is given, so the records can be stored but there is no known place for a later read
    // to go on from.
    ASSERT_TRUE(history_->ArchiveEvents("42", Read({Event(5, 60)}), std::nullopt, kNow));
    EXPECT_EQ(history_->ArchiveCounts("42").events, 1);
    EXPECT_FALSE(history_->Tail("42", HistoryJournal::kEvents));
}

TEST_F(JournalArchiveTest, MeasurementRecordsAreComparedInEveryField) {
    ModbusMeJournalRecord record;
    record.time = 1000;
    record.readings = {0x41200000u, kAbsentWord, kAbsentWord, kAbsentWord};
    record.flags = 3;
    ModbusMeJournalRecord other = record;
    // The time and the readings stay equal, so the flags are the one difference in content between
    // the two records.
    other.flags = 4;
    const std::vector<ArchivedMeasurement> read = {{1, other, 0}, {0, record, 0}};
    ASSERT_TRUE(history_->ArchiveMeasurements("42", read, JournalRing{0, 2, 16}, kNow));
    // The same read again: a field lost or changed in storage would make a record look new and
    // raise added above 0.
    const auto again = history_->ArchiveMeasurements("42", read, JournalRing{0, 2, 16}, kNow);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->added, 0u);
    const auto archived = history_->ArchivedMeasurements("42");
    ASSERT_EQ(archived.size(), 2u);
    // Both records have time 1000, so time cannot order them; the one at position 1, first in the
    // read, comes first.
    EXPECT_EQ(archived[0].record, other);
    EXPECT_EQ(archived[1].record, record);
    const auto tail = history_->Tail("42", HistoryJournal::kMeasurements);
    // Events and measurements have tails of their own, and this one holds a measurement.
    ASSERT_TRUE(tail && tail->newestMeasurement);
    EXPECT_EQ(tail->newestMeasurement->record, other);
    EXPECT_EQ(history_->ArchiveCounts("42").measurements, 2);
}

}  // namespace
}  // namespace kavrim::test
