// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "DetectorFixture.h"
#include "core/base/ByteOrder.h"
#include "core/engine/JournalChunks.h"
#include "core/journals/JournalRecords.h"
#include "core/modbus/DetectorRegisters.h"

namespace kavrim::sim {
namespace {

using namespace detector;
using test::DetectorFixture;
using test::Word;
using Bytes = std::vector<std::uint8_t>;

// What differs between the two journals, so that ReadJournal can serve both. A record address
// counts records while a request's length counts registers, which is why both the base and the
// registers per record are needed.
struct JournalLayout {
    std::uint16_t base;
    std::uint16_t registersPerRecord;
    std::uint32_t pageRecords;
    std::uint32_t maxChunk;
    // Each journal has three consecutive words there: 0 to 2 for events, 3 to 5 for measurements.
    std::size_t firstIndexWord;  // in the index block
};

// The chunk limits keep a read within the 125 registers Modbus allows: 15 event records of 8
// registers make 120, and 7 measurement records of 16 make 112. One record more would be 128 in
// both cases.
constexpr JournalLayout kEvents{kEventRecordBase, kEventRecordRegisters, kEventPageRecords, 15, 0};
constexpr JournalLayout kMeasurements{kMeRecordBase, kMeRecordRegisters, kMePageRecords, 7, 3};

// One request of a journal read as the tool makes it.
struct Request {
    // Signed and wider than a page number, because page 0 is a real selection and cannot stand for
    // "none".
    std::int64_t pageSelected;  // -1: none before this read
    std::uint32_t lowest;
    std::uint32_t count;

    bool operator==(const Request&) const = default;
};

// Lets GoogleTest print a readable list when two request sequences differ.
std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << "{page " << r.pageSelected << ", " << r.lowest << " x" << r.count << "}";
}

// Reads journals over the register interface and logs each request, so a test can check the order
// of reads and page selects as well as the data. The selected page carries over from one
// ReadJournal call to the next, as it does in the detector.
class JournalRegistersTest : public DetectorFixture {
  protected:
    // Reads a whole journal the way the tool does: the index block, then chunks newest first,
    // selecting a page whenever the chunk lies in another one. Returns the records by index.
    std::map<std::uint32_t, Bytes> ReadJournal(const JournalLayout& layout) {
        // Read once, before the first chunk, so the plan rests on a single view of the ring.
        const Bytes indexes = ReadOk(kJournalIndexes, kJournalIndexesRegisters);
        const JournalGeometry geometry{
            Word(indexes, layout.firstIndexWord), Word(indexes, layout.firstIndexWord + 1),
            Word(indexes, layout.firstIndexWord + 2), layout.pageRecords, layout.maxChunk};
        JournalChunkPlanner planner(geometry);
        std::map<std::uint32_t, Bytes> records;
        const std::size_t recordBytes = 2u * layout.registersPerRecord;
        // The planner is asked again after each chunk and told through the callback which indexes
        // are already held. The loop ends when it has nothing more to offer.
        while (const auto chunk =
                   planner.Next([&](std::uint32_t index) { return records.count(index) != 0; })) {
            // Rounds down to the first record of the page: with 12288 records to a page, index
            // 12280 gives 0 and index 12300 gives 12288.
            const std::uint32_t page = chunk->lowest - chunk->lowest % layout.pageRecords;
            std::int64_t selected = -1;
            if (page != page_) {
                Bytes pageImage(4);
                StoreLe32(pageImage.data(), page);
                EXPECT_EQ(Write(kJournalPageSelect, pageImage), 0);
                page_ = page;
                selected = page;
            }
            // Logged before the read, so that the failure message below can name the refused
            // chunk.
            requests.push_back({selected, chunk->lowest, chunk->count});
            Bytes image;
            // The address moves by one per record, not per register, and is relative to the
            // selected page.
            const std::uint8_t result =
                Read(static_cast<std::uint16_t>(layout.base + chunk->lowest % layout.pageRecords),
                     static_cast<std::uint16_t>(chunk->count * layout.registersPerRecord), image);
            // A refused chunk adds nothing to the map the planner is asked about, so the read
            // stops here.
            if (result != 0) {
                ADD_FAILURE() << "chunk " << requests.back() << ": exception " << int(result);
                break;
            }
            // Cuts the answer into records: with 16 bytes to an event record, record 2 of a chunk
            // is bytes 32 to 47.
            for (std::uint32_t j = 0; j < chunk->count; ++j) {
                records[chunk->lowest + j] =
                    Bytes(image.begin() + j * recordBytes, image.begin() + (j + 1) * recordBytes);
            }
        }
        return records;
    }

    // Event records in ring order, oldest first.
    static std::vector<ModbusJournalRecord> InRingOrder(const std::map<std::uint32_t, Bytes>& read,
                                                        std::uint32_t oldest) {
        std::vector<ModbusJournalRecord> ordered;
        // The map is sorted by index, so a wrapped ring needs two passes. With oldest 1000 this
        // one takes 1000 to 1009 and the next takes 0 to 4; with oldest 0 the second pass is
        // empty.
        for (auto it = read.lower_bound(oldest); it != read.end(); ++it) {
            ordered.push_back(*DecodeJournalRecord(it->second));
        }
        for (auto it = read.begin(); it != read.lower_bound(oldest); ++it) {
            ordered.push_back(*DecodeJournalRecord(it->second));
        }
        return ordered;
    }

    static void ExpectTimesRise(const std::vector<ModbusJournalRecord>& records) {
        for (std::size_t i = 1; i < records.size(); ++i) {
            EXPECT_LE(records[i - 1].time, records[i].time) << "record " << i;
        }
    }

    std::vector<Request> requests;
    // Page numbers are multiples of the page size, hence even, so this odd value matches none of
    // them and the first read selects its page even when that is page 0.
    std::uint32_t page_ = 0xFFFFFFFFu;
};

TEST_F(JournalRegistersTest, AWrappedJournalIsReadInTwoRunsAcrossIndexZero) {
    Start(R"({"event_journal": {"capacity": 1010, "oldest": 1000, "write": 5}})");
    const auto read = ReadJournal(kEvents);
    // The 15 records would fit one chunk, but a chunk cannot run across index zero. The newer run,
    // 0 to 4, comes first, and page 0 is still selected for the second.
    EXPECT_EQ(requests, (std::vector<Request>{{0, 0, 5}, {-1, 1000, 10}}));
    ASSERT_EQ(read.size(), 15u);
    const std::vector<ModbusJournalRecord> ordered = InRingOrder(read, 1000);
    ExpectTimesRise(ordered);
    // The newest records are today's service session: the last setting the tool writes.
    EXPECT_EQ(ordered.back().code, 256u);
    EXPECT_LE(ordered.back().time, test::kFixedTime);
}

TEST_F(JournalRegistersTest, FortyRecordsFromZeroComeInThreeChunks) {
    Start(R"({"event_journal": {"capacity": 12288, "records": 40}})");
    const auto read = ReadJournal(kEvents);
    // Chunks are cut from the newest end, so the short one is the oldest: 25 to 39, 10 to 24, then
    // 0 to 9.
    EXPECT_EQ(requests, (std::vector<Request>{{0, 25, 15}, {-1, 10, 15}, {-1, 0, 10}}));
    ASSERT_EQ(read.size(), 40u);
    ExpectTimesRise(InRingOrder(read, 0));
}

TEST_F(JournalRegistersTest, AFreshDetectorsJournalsAreWrappedAndWhole) {
    Start();
    const auto events = ReadJournal(kEvents);
    EXPECT_EQ(events.size(), 300u);
    ExpectTimesRise(InRingOrder(events, kDefaultEventJournal.oldest));
    // Leaves only the measurement requests in the log, so front() and back() below belong to that
    // journal.
    requests.clear();
    const auto measurements = ReadJournal(kMeasurements);
    EXPECT_EQ(measurements.size(), 400u);
    // The newest chunk must end just before the write position, and the last one must begin at the
    // oldest record.
    EXPECT_EQ(requests.front().lowest + requests.front().count, kDefaultMeJournal.write);
    EXPECT_EQ(requests.back().lowest, kDefaultMeJournal.oldest);
}

TEST_F(JournalRegistersTest, RecordsOfBothPagesAreReachedThroughThePageSelect) {
    Start(R"({"event_journal": {"capacity": 30000, "oldest": 12280, "write": 12300},
              "measurement_journal": {"capacity": 40000, "oldest": 32760, "write": 32770}})");
    const auto events = ReadJournal(kEvents);
    // Indexes 12280 to 12299 are split at 12288, because a read cannot leave its page.
    EXPECT_EQ(requests, (std::vector<Request>{{12288, 12288, 12}, {0, 12280, 8}}));
    ASSERT_EQ(events.size(), 20u);
    ExpectTimesRise(InRingOrder(events, 12280));

    requests.clear();
    const auto measurements = ReadJournal(kMeasurements);
    // The event read left page 0 selected, so 32768 has to be selected first. Of the eight records
    // below the boundary, seven fill a chunk and 32760 is left for a last one.
    EXPECT_EQ(requests, (std::vector<Request>{{32768, 32768, 2}, {0, 32761, 7}, {-1, 32760, 1}}));
    ASSERT_EQ(measurements.size(), 10u);
    // What the tool read is what the detector holds.
    WithDetector([&](SimDetector& d) {
        for (const auto& [index, image] : measurements) {
            const auto held = d.Model().MeJournal().Record(index);
            EXPECT_TRUE(std::equal(image.begin(), image.end(), held.begin(), held.end()))
                << "record " << index;
        }
    });
}

struct RecordReadCase {
    const char* name;
    std::uint32_t page;
    std::uint16_t address;
    std::uint16_t registers;
    std::uint8_t result;
};

TEST_F(JournalRegistersTest, RefusesRecordReadsBeyondThePageOrTheCapacity) {
    Start(R"({"event_journal": {"capacity": 1010, "oldest": 1000, "write": 5},
              "measurement_journal": {"capacity": 33000, "records": 100}})");
    // Capacity 33000 leaves 33000 - 32768 = 232 records on the second measurement page, so offset
    // 231 is the last valid one. A read also has to end within the limits: 64 registers from
    // record 1005 are 8 records and would reach 1012, past the last index 1009.
    const RecordReadCase cases[] = {
        {"the last record", 0, kEventRecordBase + 1009, 8, 0},
        {"an erased record", 0, kEventRecordBase + 500, 8, 0},
        {"beyond the capacity", 0, kEventRecordBase + 1010, 8, kExceptionIllegalAddress},
        {"running past the capacity", 0, kEventRecordBase + 1005, 64, kExceptionIllegalAddress},
        {"half a record", 0, kEventRecordBase, 4, kExceptionIllegalValue},
        {"a page beyond the capacity", 12288, kEventRecordBase, 8, kExceptionIllegalAddress},
        {"past the end of the page", 0, kEventRecordBase + 12287, 16, kExceptionIllegalAddress},
        {"the second page", 32768, kMeRecordBase + 231, 16, 0},
        {"past the second page's capacity", 32768, kMeRecordBase + 232, 16,
         kExceptionIllegalAddress},
        {"the last measurement record of a page", 0, kMeRecordBase + 32767, 16, 0},
        {"past the last page end", 0, kMeRecordBase + 32767, 32, kExceptionIllegalAddress},
    };
    for (const RecordReadCase& c : cases) {
        Bytes page(4);
        StoreLe32(page.data(), c.page);
        // Selecting a page succeeds even beyond a journal's capacity; it is the record read that
        // gets refused. Selecting again for each case keeps the cases independent of their order.
        ASSERT_EQ(Write(kJournalPageSelect, page), 0);
        Bytes image;
        EXPECT_EQ(Read(c.address, c.registers, image), c.result) << c.name;
    }
    // The last case left page 0 selected, so this is event index 500, between the write position 5
    // and the oldest record 1000.
    EXPECT_EQ(ReadOk(kEventRecordBase + 500, 8), Bytes(16, 0xFF)) << "erased flash";
}

}  // namespace
}  // namespace kavrim::sim
