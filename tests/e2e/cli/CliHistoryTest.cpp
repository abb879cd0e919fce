// SPDX-License-Identifier: GPL-3.0-or-later
// kavrim-cli and its service history against the stand-in detector in this process, which goes
// on logging events between the runs: --new reads exactly the new records with only the
// requests they need, and the history commands show what was recorded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/modbus/DetectorRegisters.h"
#include "core/modbus/JournalRecordImages.h"
#include "sim/SimDetector.h"
#include "support/ChildProcess.h"
#include "support/InProcessSim.h"
#include "support/TemporaryFolder.h"

namespace kavrim::e2e {
namespace {

using test::ProgramRun;
using test::SplitLines;

class CliHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string failure;
        ASSERT_TRUE(sim_.Start(test::InProcessSim::DefaultOptions(), &failure)) << failure;
    }

    ProgramRun Cli(std::vector<std::string> words, bool history = true) const {
        std::vector<std::string> args = {"--tcp", "127.0.0.1:" + std::to_string(sim_.TcpPort()),
                                         "--fast"};
        if (history) {
            args.insert(args.end(), {"--history", dir_.File("history.sqlite")});
        } else {
            args.push_back("--no-history");
        }
        args.insert(args.end(), words.begin(), words.end());
        return test::RunProgram(
            KAVRIM_CLI_PATH, args,
            {"XDG_CONFIG_HOME=" + dir_.File("config"), "XDG_DATA_HOME=" + dir_.File("data")});
    }
    std::vector<std::string> Lines(std::vector<std::string> words, bool history = true) const {
        const ProgramRun run = Cli(std::move(words), history);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return SplitLines(run.out);
    }

    // The detector logs `count` more events, a second apart.
    void LogEvents(int count) {
        ASSERT_TRUE(sim_.WithDetector([&](sim::SimDetector& detector) {
            for (int i = 0; i < count; ++i) {
                const ModbusJournalRecord record{static_cast<std::uint32_t>(1718001000 + logged_),
                                                 3, static_cast<std::uint32_t>(logged_), 0};
                ++logged_;
                ASSERT_TRUE(detector.Model().EventJournal().Append(EncodeJournalRecord(record)));
            }
        }));
    }

    // The event records the detector was asked for since trace entry `from`.
    std::size_t EventRecordsAsked(std::size_t from) const {
        const auto trace = sim_.Trace();
        std::size_t records = 0;
        for (std::size_t i = from; i < trace.size(); ++i) {
            const auto& request = trace[i];
            if (request.kind == "modbus" && request.function == 4 &&
                request.address >= detector::kEventRecordBase &&
                static_cast<std::int64_t>(request.address) <
                    detector::kEventRecordBase + std::int64_t{detector::kEventPageRecords}) {
                records +=
                    static_cast<std::size_t>(request.count) / detector::kEventRecordRegisters;
            }
        }
        return records;
    }

    test::InProcessSim sim_;
    test::TemporaryFolder dir_{"kavrim-cli-history"};
    int logged_ = 0;
};

TEST_F(CliHistoryTest, NewReadsTakeExactlyTheRecordsTheArchiveDoesNotHold) {
    // The first --new knows nothing yet: it is a whole read.
    const auto whole = Lines({"journal", "events"}, false);
    ASSERT_EQ(whole.size(), 300u);
    EXPECT_EQ(Lines({"journal", "events", "--new"}), whole);

    for (const int added : {5, 0, 37}) {
        SCOPED_TRACE(added);
        LogEvents(added);
        const std::size_t mark = sim_.Trace().size();
        const auto fresh = Lines({"journal", "events", "--new"});
        // The new records plus the one read before, to see that the ring continues it.
        EXPECT_EQ(EventRecordsAsked(mark), static_cast<std::size_t>(added) + 1);
        const auto all = Lines({"journal", "events"}, false);
        ASSERT_GE(all.size(), static_cast<std::size_t>(added));
        EXPECT_EQ(fresh, std::vector<std::string>(all.begin(), all.begin() + added));
    }

    // After a clear the ring does not continue the archive: read whole, printed whole.
    ASSERT_EQ(Cli({"journal", "clear", "--events"}).exitCode, 0);
    LogEvents(3);
    const auto afterClear = Lines({"journal", "events", "--new"});
    EXPECT_EQ(afterClear, Lines({"journal", "events"}, false));
    EXPECT_EQ(afterClear.size(), 3u);

    // The archive lost nothing to the clear.
    EXPECT_EQ(Lines({"history", "journal", "00000041"}).size(), 300u + 5 + 37 + 3);
}

TEST_F(CliHistoryTest, TheMeasurementJournalToo) {
    const auto whole = Lines({"journal", "measurements"}, false);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(Lines({"journal", "measurements", "--new"}), whole);
    EXPECT_TRUE(Lines({"journal", "measurements", "--new"}).empty());
    EXPECT_EQ(Lines({"history", "journal", "00000041", "--measurements"}), whole);
    // Without the history there is nothing to compare with.
    const ProgramRun off = Cli({"journal", "measurements", "--new"}, false);
    EXPECT_EQ(off.exitCode, 1);
    EXPECT_NE(off.err.find("--new needs the service history"), std::string::npos) << off.err;
}

TEST_F(CliHistoryTest, ACalibrationWithItsSidesIsShownByTheHistoryCommands) {
    ASSERT_EQ(Cli({"sensor", "calibrate", "1", "C1", "20", "--as-found"}).exitCode, 0);
    const ProgramRun calibrations = Cli({"history", "calibrations", "--json"});
    ASSERT_EQ(calibrations.exitCode, 0) << calibrations.err;
    const auto json = nlohmann::json::parse(calibrations.out);
    ASSERT_EQ(json.size(), 1u);
    const auto& c = json[0];
    EXPECT_EQ(c["detector_serial"], "00000041");
    EXPECT_EQ(c["channel"], 1);
    EXPECT_EQ(c["point"], "C1");
    EXPECT_EQ(c["value"], 20.0);
    EXPECT_EQ(c["result"], "ok");
    EXPECT_TRUE(c["time"].get<std::string>().size() == 25) << c["time"];  // with the offset
    ASSERT_TRUE(c["as_found"].is_object());
    EXPECT_TRUE(c["as_found"]["concentration"].is_number());
    EXPECT_TRUE(c["as_found"]["V1"].is_number());
    ASSERT_TRUE(c["as_left"].is_object());
    EXPECT_EQ(c["as_left"]["C1"], 20.0);
    EXPECT_NEAR(c["as_left"]["concentration"].get<double>(), 20.0, 0.5);

    const ProgramRun show = Cli({"history", "show", "00000041", "--json"});
    ASSERT_EQ(show.exitCode, 0) << show.err;
    const auto card = nlohmann::json::parse(show.out);
    EXPECT_EQ(card["serial"], "00000041");
    EXPECT_EQ(card["calibrations"].size(), 1u);
    EXPECT_EQ(card["sensors"].size(), 1u);
    EXPECT_TRUE(card["last_snapshot"].is_object());
    for (const char* key : {"dev_eui", "firmware", "module_firmware", "first_seen", "last_seen",
                            "verification_date", "verification_due"}) {
        EXPECT_TRUE(card.contains(key)) << key;
    }

    const ProgramRun text = Cli({"history", "show", "00000041"});
    EXPECT_NE(text.out.find("C1 20.000  ok"), std::string::npos) << text.out;
    EXPECT_EQ(Cli({"history", "show", "99999999"}).exitCode, 1);
}

}  // namespace
}  // namespace kavrim::e2e
