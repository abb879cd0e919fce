// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli's journal commands against the stand-in detector.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "core/base/Cp1251.h"
#include "core/journals/EventMessages.h"
#include "core/journals/JournalContent.h"
#include "core/journals/JournalCsv.h"
#include "e2e/cli/CliEngineFixture.h"
#include "sim/SimDetector.h"
#include "sim/StateFile.h"

namespace kavrim::e2e {
namespace {

// The journals a detector started from `state` holds, as the tool's copies of them.
struct DetectorJournals {
    // Events are held as already copied content, measurements as the ring buffer, because the
    // filter for threshold records is chosen only later, when a test calls
    // CopySensorMeJournalContent.
    SensorJournalContent events;
    MeJournalBuffer measurements;
};

// Rebuilds the tool's buffer from a detector's ring without any Modbus traffic. Callers name
// Buffer, which cannot be deduced from the arguments; the decoder is passed in because each
// journal has its own record format.
template <typename Buffer, typename Decode>
Buffer BufferOf(const sim::JournalRing& ring, Decode decode) {
    Buffer buffer;
    // The bounds go in before the records. Slot numbers run from 0 to Capacity() - 1 and are the
    // same on both sides, so each record keeps its place relative to the oldest and the write
    // position. A slot that does not decode is not stored.
    buffer.Reset(ring.Oldest(), ring.Write(), ring.Capacity());
    for (std::uint32_t index = 0; index < ring.Capacity(); ++index) {
        if (const auto record = decode(ring.Record(index))) {
            buffer.Store(index, *record);
        }
    }
    return buffer;
}

// Starts a second detector inside the test from the same state and decodes its rings, which gives
// expected values that did not pass through kavrim-cli. The problem is checked with EXPECT because
// ASSERT cannot be used in a function that returns a value; *problem is evaluated only when the
// check fails, that is, when there is one.
DetectorJournals JournalsOf(const Json& state) {
    sim::DetectorSetup setup;
    const std::optional<std::string> problem = sim::ReadState(state.dump(), setup);
    EXPECT_FALSE(problem.has_value()) << *problem;
    sim::SimDetector detector(setup);
    return {CopySensorJournalContent(
                BufferOf<EventJournalBuffer>(detector.Model().EventJournal(), DecodeJournalRecord)),
            BufferOf<MeJournalBuffer>(detector.Model().MeJournal(), DecodeMeJournalRecord)};
}

// Function 16 writes of the command register, as their data, from kavrim-sim's trace.
std::vector<std::string> CommandWrites(const std::string& tracePath) {
    // Keeps the order of the trace, so a caller can compare the whole list and notice a repeated
    // or an additional command as well as a missing one.
    std::vector<std::string> writes;
    for (const TracedRequest& request : ReadRequestTrace(tracePath)) {
        if (request.function == 16 && request.address == 0x3202) {
            writes.push_back(request.data);
        }
    }
    return writes;
}

// Used with regex_match, which must match the whole text, so callers first cut the line at its
// first ';'. "2024.06.10 08:15:00" matches.
const std::regex kJournalTime(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2})");

TEST_P(CliAgainstSim, JournalEventsPrintsNewestFirstAndSavesAWindows1251Csv) {
    StartSim();
    const ProgramRun run = Cli({"journal", "events"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = SplitLines(run.out);
    const SensorJournalContent expected = JournalsOf(StartedState()).events;
    ASSERT_EQ(lines.size(), 40u);
    ASSERT_EQ(expected.size(), 40u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The first ';' ends the time; whatever follows it, further semicolons included, belongs
        // to the message.
        const std::size_t separator = lines[i].find(';');
        ASSERT_NE(separator, std::string::npos) << lines[i];
        EXPECT_TRUE(std::regex_match(lines[i].substr(0, separator), kJournalTime)) << lines[i];
        EXPECT_GT(lines[i].size(), separator + 1) << lines[i];
        // Comparing index by index checks the order of the records too, not just their text.
        EXPECT_EQ(lines[i],
                  EventJournalTimeText(expected[i]) + ";" + EventJournalMessage(expected[i]));
    }

    const ProgramRun saved = Cli({"journal", "events", "--csv", File("evjournal.csv")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, "");
    // The file is expected to be this header and then the printed lines, each ended by CR LF. The
    // text is built in UTF-8 and converted once, so the comparison covers every byte of the file.
    std::string text = "Дата/время;Событие\r\n";
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    EXPECT_EQ(ReadFile(File("evjournal.csv")), Utf8ToCp1251(text));
}

TEST_P(CliAgainstSim, JournalMeasurementsSavesWhatItPrintsAndCanKeepOnlyThresholds) {
    StartSim();
    const std::string header =
        "Дата/время;Канал 1;Канал 2;Канал 3;Канал 4;Канал 5;Канал 6;Канал 7;Координаты";
    // Both rounds save to the same mejournal.csv, so the exact comparison in the second round also
    // shows that nothing of the longer first file is left behind.
    for (const bool thresholdsOnly : {false, true}) {
        SCOPED_TRACE(thresholdsOnly ? "thresholds only" : "all records");
        std::vector<std::string> words = {"journal", "measurements"};
        if (thresholdsOnly) {
            words.push_back("--thresholds-only");
        }
        const ProgramRun printed = Cli(words);
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        // Added only after the printing run, so the two runs differ in nothing but the
        // destination.
        words.insert(words.end(), {"--csv", File("mejournal.csv")});
        const ProgramRun saved = Cli(words);
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        EXPECT_EQ(saved.out, "");

        const std::string bytes = ReadFile(File("mejournal.csv"));
        const SensorMeJournalContent content =
            CopySensorMeJournalContent(JournalsOf(StartedState()).measurements, thresholdsOnly);
        EXPECT_EQ(bytes, MeJournalCsv(content, thresholdsOnly, JournalOrder::NewestFirst));
        // Each line feed must belong to a CR LF pair: three proper lines give 3 and 3, while one
        // bare line feed among them would still count 3 but split into only 2 pieces.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'),
                  static_cast<long>(SplitLines(bytes, "\r\n").size()));

        // The file is the printed rows under a header; every row has its nine cells.
        std::vector<std::string> rows = SplitLines(Cp1251ToUtf8(bytes), "\r\n");
        // A header and at least one row, otherwise the checks of the rows below would pass without
        // looking at anything.
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows.front(), header);
        rows.erase(rows.begin());
        EXPECT_EQ(rows, SplitLines(printed.out));
        for (const std::string& row : rows) {
            // Eight separators make nine cells: the time, seven channels and the coordinates.
            EXPECT_EQ(std::count(row.begin(), row.end(), ';'), 8) << row;
            EXPECT_TRUE(std::regex_match(row.substr(0, row.find(';')), kJournalTime)) << row;
            if (thresholdsOnly) {
                // Only cells that carry a mark are shown.
                const std::vector<std::string> cells = SplitLines(row, ";");
                // Cells 1 to 7 are the channels; 0 is the time and 8 the coordinates. The second
                // bound keeps the index valid if the split yields fewer cells.
                for (std::size_t cell = 1; cell < 8 && cell < cells.size(); ++cell) {
                    EXPECT_TRUE(cells[cell].empty() || cells[cell].find("П") != std::string::npos)
                        << row;
                }
            }
        }
    }
}

// A --csv path that cannot be written is found before the read (minutes over Bluetooth), with
// the system's reason, and nothing is asked of the detector; a symbolic link is written
// through to the file it names.
TEST_P(CliAgainstSim, AJournalCsvThatCannotBeWrittenStopsBeforeTheRead) {
    StartSim();
    for (const char* journal : {"events", "measurements"}) {
        SCOPED_TRACE(journal);
        // Counted anew for each journal, after the detector has started, so an equal count
        // afterwards means that this very run sent no request.
        const std::size_t before = ReadRequestTrace(File("trace.jsonl")).size();
        const ProgramRun run = Cli({"journal", journal, "--csv", File("missing/x.csv")});
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
        EXPECT_EQ(ReadRequestTrace(File("trace.jsonl")).size(), before);
    }

    WriteFile(File("kept.csv"), "old");
    // The link's target is relative and resolves in the link's own folder. Saving must leave the
    // link a link and change the file behind it; replacing the link with a new file would fail
    // both checks below.
    std::filesystem::create_symlink("kept.csv", File("link.csv"));
    ASSERT_EQ(Cli({"journal", "events", "--csv", File("link.csv")}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(File("link.csv")));
    EXPECT_NE(ReadFile(File("kept.csv")), "old");
}

TEST_P(CliAgainstSim, JournalClearEventsEmptiesTheEventJournalOnly) {
    StartSim();
    const ProgramRun run = Cli({"journal", "clear", "--events"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "cleared: events\n");
    // Exactly one command write is allowed. Reads that archive the journal before the clear are no
    // writes and do not appear in this list.
    EXPECT_EQ(CommandWrites(File("trace.jsonl")), (std::vector<std::string>{"05000100"}));

    const ProgramRun events = Cli({"journal", "events"});
    EXPECT_EQ(events.exitCode, 0) << events.err;
    EXPECT_EQ(events.out, "");
    const ProgramRun measurements = Cli({"journal", "measurements"});
    EXPECT_EQ(measurements.exitCode, 0) << measurements.err;
    EXPECT_FALSE(measurements.out.empty());
}

TEST_P(CliAgainstSim, JournalClearWithAWrongDevicePasswordExitsWithThree) {
    StartSim();
    // Both journals are asked for, yet a refused password must stop the command before the first
    // clear: no command write reaches the detector, and the event journal read afterwards still
    // has its 40 records.
    const ProgramRun run = Cli({"journal", "clear", "--events", "--measurements"}, "WrongPwd");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 looks only at the start of the text, so this is a test for the prefix.
    EXPECT_EQ(run.err.rfind("kavrim-cli: error: ", 0), 0u) << run.err;
    EXPECT_TRUE(CommandWrites(File("trace.jsonl")).empty());

    const ProgramRun events = Cli({"journal", "events"});
    EXPECT_EQ(SplitLines(events.out).size(), 40u);
}

}  // namespace
}  // namespace kavrim::e2e
