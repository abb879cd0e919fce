// SPDX-License-Identifier: GPL-3.0-or-later
// Journal reading as the detector sees it: which records each request asks for, page selection,
// and a link that goes away in the middle.
#include <set>

#include "core/base/ByteOrder.h"
#include "core/modbus/DetectorRegisters.h"
#include "e2e/engine/EngineSimFixture.h"

namespace kavrim::e2e {
namespace {

// One request for event records: the first record index and how many.
struct RecordRun {
    std::uint32_t first;
    std::uint32_t count;
    bool operator==(const RecordRun&) const = default;
};

void PrintTo(const RecordRun& run, std::ostream* out) {
    *out << run.first << "+" << run.count;
}

// What the detector was asked for, as record runs, and the pages selected on the way.
struct JournalRequests {
    std::vector<RecordRun> runs;
    std::vector<std::uint32_t> pageSelects;
    bool selectBeforeFirstRead = false;
    bool eachReadInsideItsPage = true;
};

std::uint32_t PageOfData(const std::string& hex) {
    std::uint8_t bytes[4] = {};
    for (std::size_t i = 0; i < 4 && 2 * i + 1 < hex.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    }
    return LoadLe32(bytes);
}

JournalRequests EventJournalRequests(const std::vector<TracedRequest>& trace) {
    JournalRequests requests;
    std::int64_t page = -1;
    for (const TracedRequest& traced : trace) {
        if (traced.IsWrite(detector::kJournalPageSelect)) {
            page = PageOfData(traced.data);
            requests.pageSelects.push_back(static_cast<std::uint32_t>(page));
            requests.selectBeforeFirstRead =
                requests.selectBeforeFirstRead || requests.runs.empty();
        } else if (traced.kind == "modbus" && traced.function == 4 &&
                   traced.address >= detector::kEventRecordBase &&
                   traced.address < detector::kMeRecordBase) {
            const auto within =
                static_cast<std::uint32_t>(traced.address - detector::kEventRecordBase);
            const auto count =
                static_cast<std::uint32_t>(traced.count) / detector::kEventRecordRegisters;
            requests.runs.push_back({static_cast<std::uint32_t>(page) + within, count});
            requests.eachReadInsideItsPage = requests.eachReadInsideItsPage && page >= 0 &&
                                             within + count <= detector::kEventPageRecords;
            EXPECT_EQ(traced.result, 0);
        }
    }
    return requests;
}

struct ChunkCase {
    const char* name;
    Json journal;
    std::uint32_t records;
    std::vector<RecordRun> runs;  // empty: every record asked for once, in any runs
    std::vector<std::uint32_t> pageSelects;
};

std::vector<ChunkCase> ChunkCases() {
    return {
        // 15 records: the run from index 4 down stops at 0 without wrapping; the next one runs
        // from the top of the ring down to the oldest record, ten records.
        {"WrappedRing",
         {{"capacity", 1010}, {"oldest", 1000}, {"write", 5}},
         15,
         {{0, 5}, {1000, 10}},
         {0}},
        {"FortyFromZero",
         {{"capacity", 100}, {"records", 40}},
         40,
         {{25, 15}, {10, 15}, {0, 10}},
         {0}},
        // A ring longer than one page: no request spans two pages.
        {"AcrossPages",
         {{"capacity", 13000}, {"oldest", 12280}, {"write", 10}},
         730,
         {},
         {0, 12288, 0}},
        // Nothing to read: not even a page is selected.
        {"Empty", {{"capacity", 100}, {"oldest", 60}, {"write", 60}}, 0, {}, {}},
    };
}

class EventJournalChunks : public EngineSimFixture,
                           public ::testing::WithParamInterface<ChunkCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, EventJournalChunks, ::testing::ValuesIn(ChunkCases()),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_P(EventJournalChunks, AsksForTheRecordsNewestFirst) {
    const ChunkCase& chunks = GetParam();
    StartDetector(Link::kTcp, {{"event_journal", chunks.journal}});

    RunToEnd([](Engine& e) { return e.ReadEventJournal(); });

    const JournalRequests requests = EventJournalRequests(Trace());
    EXPECT_EQ(requests.pageSelects, chunks.pageSelects);
    EXPECT_EQ(requests.selectBeforeFirstRead, !chunks.pageSelects.empty());
    EXPECT_TRUE(requests.eachReadInsideItsPage);
    if (!chunks.runs.empty()) {
        EXPECT_EQ(requests.runs, chunks.runs);
    }
    std::multiset<std::uint32_t> asked;
    for (const RecordRun& run : requests.runs) {
        EXPECT_LE(run.count, 15u);
        for (std::uint32_t i = 0; i < run.count; ++i) {
            asked.insert(run.first + i);
        }
    }
    EXPECT_EQ(asked.size(), chunks.records);
    EXPECT_EQ(std::set<std::uint32_t>(asked.begin(), asked.end()).size(), chunks.records);

    EXPECT_EQ(engine.CopyEventJournalProgress(),
              (JournalProgress{chunks.records, chunks.records, kJournalReadFinished}));
}

// The present records of the engine's event journal copy.
std::uint32_t PresentRecords(Engine& engine) {
    return engine.WithRecords([](const EngineRecords& records) {
        const EventJournalBuffer& buffer = records.eventJournal.buffer;
        std::uint32_t present = 0;
        for (std::uint32_t index = 0; index < buffer.Capacity(); ++index) {
            present += buffer.IsPresent(index) ? 1 : 0;
        }
        return present;
    });
}

TEST_F(EngineSimFixture, ADroppedConnectionIsConnectedAgainWithinTheRead) {
    // The detector closes each connection after five requests: identification, index block,
    // page select and two chunks.
    sim::FaultOptions drop;
    drop.closeAfter = 5;
    StartDetector(Link::kTcp, {{"event_journal", {{"capacity", 1000}, {"records", 100}}}}, drop);

    RunToEnd([](Engine& e) { return e.ReadEventJournal(); });

    EXPECT_EQ(engine.CopyEventJournalProgress(), (JournalProgress{100, 100, kJournalReadFinished}));
    EXPECT_EQ(PresentRecords(engine), 100u);
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    std::size_t closed = 0;
    for (const TracedRequest& traced : Trace()) {
        closed += traced.closed ? 1 : 0;
    }
    EXPECT_GE(closed, 1u);
}

TEST_F(EngineSimFixture, ADetectorGoneInTheMiddleFailsTheReadKeepsItsRecordsAndIsReachedAgain) {
    // Slow answers and a long journal: the detector goes away after the first chunk.
    sim::FaultOptions slow;
    slow.splitAnswersMs = 50;
    const Json journal = {{"event_journal", {{"capacity", 1000}, {"records", 300}}}};
    StartDetector(Link::kTcp, journal, slow);

    const auto notes = RunToEnd([&](Engine& e) {
        if (!e.ReadEventJournal()) {
            return false;
        }
        std::vector<Notification> seen;
        EXPECT_TRUE(WaitFor(kEventJournalRecords, seen));
        StopDetector();
        return true;
    });

    EXPECT_EQ(engine.LinkState(), kLinkFailed);
    EXPECT_EQ(CountCode(notes, kSequenceEnded), 1u);
    const JournalProgress progress = engine.CopyEventJournalProgress();
    EXPECT_EQ(progress.status, kJournalReadFailed);
    EXPECT_EQ(progress.recordsToRead, 300u);
    const std::uint32_t read = progress.recordsRead;
    EXPECT_GE(read, 15u);
    EXPECT_LT(read, 300u);
    EXPECT_EQ(PresentRecords(engine), read);

    // Back on the same port: the next operation connects again and succeeds.
    const std::uint16_t port = TcpPort();
    StartDetector(Link::kTcp, journal, {}, port);
    RunToEnd([](Engine& e) { return e.ReadEventJournal(); });
    EXPECT_EQ(engine.LinkState(), kLinkReady);
    EXPECT_EQ(PresentRecords(engine), 300u);
}

}  // namespace
}  // namespace kavrim::e2e
