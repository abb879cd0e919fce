// SPDX-License-Identifier: GPL-3.0-or-later
// history certificate, in-process, on a history file named by the settings file of the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/RunCommandLine.h"
#include "core/history/HistoryDates.h"
#include "core/history/ServiceHistory.h"
#include "support/TemporaryFolder.h"

namespace kavrim::cli {
namespace {

// Runs the history certificate command against a real history database that each test gets in its
// own folder. SetUp points XDG_CONFIG_HOME at that folder and writes a settings file naming the
// database, so the command finds it without being told on the command line. The tests put records
// in through history_ and read the command's answer from out_ and err_, which Run empties first.
class HistoryCertificateCommandTest : public test::TemporaryFolderTest {
  protected:
    void SetUp() override {
        // Copied at once, since the later setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldConfig_ = old;
        }
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        std::filesystem::create_directories(dir_ / "config" / "Kavrim");
        const std::string database = (dir_ / "history.sqlite").string();
        test::WriteFile(dir_ / "config" / "Kavrim" / "kavrim-setup.ini",
                        "[History]\nDatabase=" + database + "\nCalibrationIntervalDays=90\n");
        std::string error;
        history_ = ServiceHistory::Open(database, error);
        ASSERT_TRUE(history_) << error;
    }
    void TearDown() override {
        // A variable that was not set before is removed, as leaving any value in it would not
        // restore the former state.
        oldConfig_ ? setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1)
                   : unsetenv("XDG_CONFIG_HOME");
    }

    // asFound is set one below the value, so the point at 50 has an as_found of 49. A failed
    // assertion leaves only this helper; the test that called it goes on.
    void Calibrate(const char* point, HistoryTime time, double value) {
        CalibrationRecord c;
        c.detectorSerial = "00012345";
        c.channel = 3;
        c.sensorType = "ЭХ";
        c.sensorSerial = "S-3";
        c.point = point;
        c.value = value;
        c.ok = true;
        c.time = time;
        c.technician = "Петров";
        c.asFound = CalibrationSide{value - 1, {}};
        c.asLeft = CalibrationSide{value, {}};
        ASSERT_TRUE(history_->RecordCalibration(c)) << history_->LastError();
    }

    int Run(const std::vector<std::string>& args) {
        // Drops the output of the run before, so that a search finds only text of this one.
        out_.str({});
        err_.str({});
        return RunCommandLine(args, out_, err_);
    }

    std::optional<std::string> oldConfig_;
    std::unique_ptr<ServiceHistory> history_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(HistoryCertificateCommandTest, TheLatestDayOrTheDayGivenAsJson) {
    HistoryDetector detector;
    detector.serial = "00012345";
    detector.firmware = "3.12";
    detector.firstSeen = detector.lastSeen = 1'796'000'000;
    ASSERT_TRUE(history_->RecordDetector(detector));
    Calibrate("C1", 1'796'000'000, 0);
    Calibrate("C2", 1'797'000'000, 50);  // eleven days later: the latest day

    ASSERT_EQ(Run({"history", "certificate", "00012345", "--json"}), 0) << err_.str();
    const auto latest = nlohmann::json::parse(out_.str());
    EXPECT_EQ(latest["detector_serial"], "00012345");
    EXPECT_EQ(latest["firmware"], "3.12");
    EXPECT_EQ(latest["calibration_interval_days"], 90);
    ASSERT_EQ(latest["channels"].size(), 1u);
    EXPECT_EQ(latest["channels"][0]["channel"], 3);
    // Only the latest day's point is expected; C1 of the earlier day must not be listed.
    ASSERT_EQ(latest["channels"][0]["points"].size(), 1u);
    EXPECT_EQ(latest["channels"][0]["points"][0]["point"], "C2");
    EXPECT_EQ(latest["channels"][0]["points"][0]["as_found"], 49.0);

    // Worked out from the timestamp as a local day, so the test does not depend on the time zone
    // it runs in.
    const std::string earlier = IsoDateText(LocalDayOf(1'796'000'000));
    ASSERT_EQ(Run({"history", "certificate", "00012345", "--date", earlier, "--json"}), 0);
    const auto first = nlohmann::json::parse(out_.str());
    EXPECT_EQ(first["date"], earlier);
    EXPECT_EQ(first["channels"][0]["points"][0]["point"], "C1");

    // --history names the file in place of the settings file's.
    const std::string moved = (dir_ / "moved.sqlite").string();
    // Closes the test's own connection before the database file is renamed.
    history_.reset();
    std::filesystem::rename(dir_ / "history.sqlite", moved);
    // The settings file still names the old path, where no file is left, so the command must fail.
    EXPECT_EQ(Run({"history", "certificate", "00012345"}), 3);
    ASSERT_EQ(Run({"--history", moved, "history", "certificate", "00012345"}), 0) << err_.str();
    EXPECT_NE(out_.str().find("detector: 00012345\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("channel 3:"), std::string::npos) << out_.str();
}

TEST_F(HistoryCertificateCommandTest, RefusalsSayWhy) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* error;
    };
    // The date case expects 1 although no detector X was recorded either, so the date must be
    // judged before a missing detector is reported, which would give 3.
    for (const Case& c : std::vector<Case>{
             {{"history", "certificate", "00099999"}, 3, "no detector 00099999"},
             {{"history", "certificate", "X", "--date", "2026-02-30"}, 1, "YYYY-MM-DD"},
             {{"history", "certificate"}, 1, "usage"}}) {
        EXPECT_EQ(Run(c.args), c.exit) << c.error;
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
    }
}

}  // namespace
}  // namespace kavrim::cli
