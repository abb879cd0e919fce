// SPDX-License-Identifier: GPL-3.0-or-later
// journal clear with the service history on: what the archive lacks is read into it first, so
// the clear loses no record; with --no-history nothing is read before the clear's write.
#include "core/history/ServiceHistory.h"
#include "core/modbus/DetectorRegisters.h"
#include "e2e/cli/CliEngineFixture.h"

namespace kavrim::e2e {
namespace {

// How many reads of event journal records came before the clear's command write, and whether
// that write came at all.
struct BeforeTheClear {
    int recordReads = 0;
    bool cleared = false;
};

BeforeTheClear Before(const std::string& tracePath) {
    BeforeTheClear seen;
    for (const TracedRequest& request : ReadRequestTrace(tracePath)) {
        if (request.function == 16 && request.address == 0x3202) {
            seen.cleared = true;
            break;
        }
        if (request.function == 4 && request.address >= detector::kEventRecordBase &&
            request.address < detector::kMeRecordBase) {
            ++seen.recordReads;
        }
    }
    return seen;
}

TEST_P(CliAgainstSim, JournalClearArchivesWhatTheHistoryLacksFirst) {
    StartSim();
    const ProgramRun run = Cli({"journal", "clear", "--events"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "cleared: events\n");
    const BeforeTheClear seen = Before(File("trace.jsonl"));
    EXPECT_TRUE(seen.cleared);
    EXPECT_GT(seen.recordReads, 0);

    std::string error;
    const auto history =
        ServiceHistory::Open(File("data") + "/Kavrim/history.sqlite", error, false);
    ASSERT_TRUE(history) << error;
    const std::vector<HistoryDetector> detectors = history->Detectors();
    ASSERT_EQ(detectors.size(), 1u);
    EXPECT_EQ(history->ArchiveCounts(detectors[0].serial).events, 40);
    const auto clears = history->JournalClears(detectors[0].serial);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_TRUE(clears[0].ok);

    // The detector's journal is empty now; the archive still has its 40 records.
    const ProgramRun events = Cli({"journal", "events"});
    EXPECT_EQ(events.out, "");
    EXPECT_EQ(history->ArchiveCounts(detectors[0].serial).events, 40);
}

TEST_P(CliAgainstSim, JournalClearWithoutTheHistoryReadsNothingFirst) {
    StartSim();
    const ProgramRun run = Cli({"--no-history", "journal", "clear", "--events"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const BeforeTheClear seen = Before(File("trace.jsonl"));
    EXPECT_TRUE(seen.cleared);
    EXPECT_EQ(seen.recordReads, 0);
}

}  // namespace
}  // namespace kavrim::e2e
