// SPDX-License-Identifier: GPL-3.0-or-later
// The "History" section of the settings file: where the service history is and what it keeps.
#include <gtest/gtest.h>

#include "core/base/IniFile.h"
#include "core/settings/HistorySettings.h"
#include "core/settings/ProfileFile.h"

namespace kavrim::test {
namespace {

// Checks the history settings in both directions. Each file text of a table goes through
// ReadHistorySettings, where an interval that is zero, negative or too large gives way to its
// default of 180 or 365 days. A second test writes a changed struct and reads it back through the
// same in-memory values, so no disk file takes part.
struct HistoryCase {
    const char* name;
    const char* file;
    bool enabled;
    int calibrationDays;
    int verificationDays;
};

TEST(HistorySettingsTest, TakesWhatIsValid) {
    const HistoryCase cases[] = {
        {"missing", "", true, 180, 365},
        {"off", "[History]\nEnabled=0\n", false, 180, 365},
        {"intervals", "[history]\ncalibrationintervaldays=90\nVerificationIntervalDays=730\n", true,
         90, 730},
        {"not positive", "[History]\nCalibrationIntervalDays=0\nVerificationIntervalDays=-5\n",
         true, 180, 365},
        {"absurd", "[History]\nCalibrationIntervalDays=99999999999\n", true, 180, 365},
    };
    for (const HistoryCase& c : cases) {
        // One test walks through the whole table, so the trace is what puts the row's name on a
        // failure.
        SCOPED_TRACE(c.name);
        IniFile ini(c.file);
        const HistorySettings settings = ReadHistorySettings(ProfileFileValues(ini));
        EXPECT_EQ(settings.enabled, c.enabled);
        EXPECT_EQ(settings.calibrationIntervalDays, c.calibrationDays);
        EXPECT_EQ(settings.verificationIntervalDays, c.verificationDays);
    }
}

TEST(HistorySettingsTest, WhatIsWrittenReadsBack) {
    IniFile ini("");
    ProfileFileValues values(ini);
    HistorySettings settings;
    settings.database = "/srv/kavrim/history.sqlite";
    settings.enabled = false;
    settings.technician = "Иванова А. П.";
    // The verification interval is left alone, so the last check below expects its default of 365
    // to survive beside the changed 30.
    settings.calibrationIntervalDays = 30;
    WriteHistorySettings(values, settings);
    const HistorySettings read = ReadHistorySettings(values);
    EXPECT_EQ(read.database, settings.database);
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.technician, settings.technician);
    EXPECT_EQ(read.calibrationIntervalDays, 30);
    EXPECT_EQ(read.verificationIntervalDays, 365);
}

}  // namespace
}  // namespace kavrim::test
